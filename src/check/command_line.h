// The program's command line: the switches of an unattended run (/report, /json, /timeout), the
// language override (/lang) and the usage text (/?). Pure, apart from applyLanguageChoice.
//
// A switch is written /name, --name or -name; names are matched without regard to letter case.
// A switch's value is the next argument.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/exit_status.h"

// The time limit of the inventory query in a check without a window, unless /timeout says.
inline constexpr int defaultQueryTimeLimitSeconds = 120;
inline constexpr int maxQueryTimeLimitSeconds = 3600;

// The path that stands for the standard output stream.
inline constexpr std::string_view standardOutputPath = "-";

enum class languageChoice { system, german, english };

// What made a command line not understood; the first such argument counts.
enum class commandLineFault {
    none,
    notUnderstood,        // no switch of the program: /bogus, report.txt
    valueAttached,        // a switch and its value in one argument: --json=r.json, /json:r.json
    pathExpected,         // /report or /json without a path
    languageExpected,     // /lang without de or en
    secondsExpected,      // /timeout without a whole number from 1 to 3600
    givenTwice,           // a switch given twice
    timeoutWithoutOutput, // /timeout without /report or /json
    helpWithOutput,       // /? together with /report or /json
    samePath,             // /report and /json name the same file
    bothToStandardOutput, // /report - and /json -
};

struct commandLineRequest {
    std::string reportPath; // /report PATH; empty when not given; "-" for standard output
    std::string jsonPath;   // /json PATH; likewise
    // /lang; also set when another argument was not understood, for the line that says so.
    languageChoice language = languageChoice::system;
    int timeLimitSeconds = defaultQueryTimeLimitSeconds; // /timeout SECONDS
    bool help = false;                                   // /? or --help, alone or with /lang only
    // A switch named /report or /json (or starting so, like --report=x) appeared, understood or
    // not: such a run never opens a window or a message box.
    bool unattended = false;
    // none when the whole command line was understood; otherwise nothing of the request but
    // unattended and language may be used.
    commandLineFault fault = commandLineFault::none;
    std::string faultArgument; // the argument as written, with its value where it has one: "/lang fr"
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

// The line that says why a command line was not understood, in the current language
// (germanUI): the argument and what was expected ("/lang fr: expected de or en"). Empty for a
// command line that was understood.
std::string commandLineFaultText(const commandLineRequest& request);

// The short usage text for /?, in the language of the catalogue (germanUI): the program's name
// and version first, the switches, and the exit statuses (exit_status.h).
std::string usageText();

// Sets the catalogue's language: the user's UI language (detectGermanUI) or the override.
// Called once at start-up, before any text is fetched and before any other thread exists.
void applyLanguageChoice(languageChoice choice);
