// The program's command line: the switches of an unattended run (/report, /json), the language
// override (/lang) and the usage text (/?). Pure, apart from applyLanguageChoice.
//
// A switch is written /name, --name or -name; names are matched without regard to letter case.
// A switch's value is the next argument.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The exit statuses besides the level (0 to 3) of a successful unattended check.
inline constexpr int exitCommandLineNotUnderstood = 2;
inline constexpr int exitCheckFailed = 10;
inline constexpr int exitOutputNotWritten = 11;

enum class languageChoice { system, german, english };

struct commandLineRequest {
    std::string reportPath; // /report PATH; empty when not given
    std::string jsonPath;   // /json PATH; empty when not given
    languageChoice language = languageChoice::system;
    bool help = false; // /? or --help, alone or with /lang only
    // A switch named /report or /json (or starting so, like --report=x) appeared, understood or
    // not: such a run never opens a window or a message box.
    bool unattended = false;
    // Empty when the whole command line was understood; otherwise what was not, naming the
    // argument. Nothing of the request but unattended may then be used.
    std::string error;
};

// The arguments of a Windows command line, split by the rules of the C runtime's start-up code
// (the way programs started by cmd, PowerShell or CreateProcess get argv): blanks and tabs
// separate arguments outside quotes; 2n backslashes before a quote give n backslashes and the
// quote opens or closes quoting, 2n+1 give n backslashes and a literal quote; two quotes inside
// quoting give one literal quote; other backslashes are literal. The first argument, the
// program, ends at the next blank (or closing quote) and knows no backslash escapes.
// The result holds the program as its first element, converted to UTF-8.
std::vector<std::string> splitCommandLine(std::u16string_view commandLine);

// Reads the arguments after the program's own name.
commandLineRequest parseCommandLine(const std::vector<std::string>& arguments);

// The short usage text for /?, in the language of the catalogue (germanUI).
std::string usageText();

// Sets the catalogue's language: the user's UI language (detectGermanUI) or the override.
// Called once at start-up, before any text is fetched and before any other thread exists.
void applyLanguageChoice(languageChoice choice);
