/*
 * Turns the raw Windows command line into a checked request, and a request's fault into a line for
 * the user. splitCommandLine yields UTF-8 arguments with the program at index 0, so
 * parseCommandLine starts at index 1. That function reads the arguments twice: first for the
 * unattended flag and the language, which must hold even for a faulty line, then strictly, up to
 * the first fault. commandLineFaultText and usageText read the shared germanUI, so
 * applyLanguageChoice has to run with the parsed language before either is called.
 */
#include "check/command_line.h"

#include <optional>

#include "evaluation/program_version.h"
#include "platform/ui_language.h"
#include "text/catalogue.h"
#include "text/text_helpers.h"
#include "text/utf8.h"

// ---- Splitting ---------------------------------------------------------------------------------

namespace {

// Just these two separate arguments; a line break or a no-break space stays part of the argument.
bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

} // namespace

std::vector<std::string> splitCommandLine(std::u16string_view line) {
    std::vector<std::string> arguments;
    size_t i = 0;

    // The program: quotes only group, backslashes are part of the path.
    std::u16string program;
    bool inQuotes = false;
    // A blank inside quotes does not end the program: "C:\My Tools\t.exe" /json r.json gives C:\My
    // Tools\t.exe, without the quotes.
    while (i < line.size() && (inQuotes || !isBlank(line[i]))) {
        if (line[i] == u'"')
            inQuotes = !inQuotes;
        else
            program += line[i];
        ++i;
    }
    arguments.push_back(fromUtf16(program));

    inQuotes = false;
    for (;;) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        // Blanks at the end of the line add no argument, whereas a written "" passes this test and
        // adds an empty one.
        if (i >= line.size()) break;
        std::u16string argument;
        // Each round takes a run of backslashes, possibly empty, and the one character after it,
        // because what the run means is known only once that character is seen.
        for (;;) {
            size_t backslashes = 0;
            while (i < line.size() && line[i] == u'\\') {
                ++backslashes;
                ++i;
            }
            bool literal = true; // whether line[i] itself belongs to the argument
            if (i < line.size() && line[i] == u'"') {
                // An even run leaves the quote its grouping role, an odd run makes it literal. Two
                // backslashes and a quote give one backslash and toggle quoting; three give one
                // backslash and a literal quote.
                if (backslashes % 2 == 0) {
                    if (inQuotes && i + 1 < line.size() && line[i + 1] == u'"') {
                        ++i; // "" inside quoting: one literal quote, quoting goes on
                    } else {
                        literal = false;
                        inQuotes = !inQuotes;
                    }
                }
                // Halved only before a quote; the integer division drops the odd backslash that
                // escaped it. Elsewhere the run keeps its full length, so C:\\dir stays as
                // written.
                backslashes /= 2;
            }
            argument.append(backslashes, u'\\');
            if (i >= line.size() || (!inQuotes && isBlank(line[i]))) break;
            if (literal) argument += line[i];
            ++i;
        }
        arguments.push_back(fromUtf16(argument));
    }
    return arguments;
}

// ---- Reading the switches ----------------------------------------------------------------------

namespace {

// The name of a switch ("/Report" -> "report", "--json" -> "json"), or none for an argument
// that is no switch.
std::optional<std::string> switchName(std::string_view argument) {
    // A lone "-" is therefore no switch and can serve as the value that means standard output.
    if (argument.size() < 2) return std::nullopt;
    // "--" has to be tried before "-", or --json would yield the name "-json".
    if (argument[0] == '/')
        argument.remove_prefix(1);
    else if (argument.substr(0, 2) == "--")
        argument.remove_prefix(2);
    else if (argument[0] == '-')
        argument.remove_prefix(1);
    else
        return std::nullopt;
    return lowerAscii(argument);
}

// Shared by isKnownSwitch and hasValueAttached. A name added here also needs its own branch in
// parseCommandLine, where whatever is not lang, timeout or report is stored as the JSON path.
constexpr std::string_view switchesWithValue[] = {"report", "json", "lang", "timeout"};

bool isKnownSwitch(const std::optional<std::string>& name) {
    if (!name) return false;
    for (std::string_view known : switchesWithValue)
        if (*name == known) return true;
    return *name == "?" || *name == "help";
}

// Whether the argument asks for a run without a window, even in a form that is not understood.
bool asksForUnattendedRun(const std::optional<std::string>& name) {
    // Compares the start of the name only, so json=r.json and reports count as well.
    return name && (name->rfind("report", 0) == 0 || name->rfind("json", 0) == 0);
}

// A switch with its value attached ("report=r.txt", "json:r.json").
bool hasValueAttached(const std::string& name) {
    // The separator must follow the known name directly: json=r.json matches, jsonx=1 does not.
    for (std::string_view known : switchesWithValue)
        if (name.size() > known.size() && name.compare(0, known.size(), known) == 0 &&
            (name[known.size()] == '=' || name[known.size()] == ':'))
            return true;
    return false;
}

std::optional<languageChoice> languageNamed(std::string_view value) {
    const std::string language = lowerAscii(value);
    if (language == "de") return languageChoice::german;
    if (language == "en") return languageChoice::english;
    return std::nullopt;
}

// A whole number from 1 to the maximum, digits only.
std::optional<int> timeLimitNamed(std::string_view value) {
    // Digits only and at most four of them, so std::stoi below can neither reject the text nor
    // overflow. 0120 is read as 120; 0 and 3601 pass here and fail the range test.
    if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const int seconds = std::stoi(std::string(value));
    if (seconds < 1 || seconds > maxQueryTimeLimitSeconds) return std::nullopt;
    return seconds;
}

} // namespace

commandLineRequest parseCommandLine(const std::vector<std::string>& arguments) {
    commandLineRequest request;
    // Looks at all arguments, values included, and reports nothing. With /lang fr /lang de, fr
    // leaves the language at system and de sets German, so the complaint about fr appears in
    // German.
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::optional<std::string> name = switchName(arguments[i]);
        request.unattended = request.unattended || asksForUnattendedRun(name);
        // The first /lang that is understood chooses the language of a line about another
        // argument, wherever that stands.
        if (name == "lang" && i + 1 < arguments.size() && request.language == languageChoice::system)
            request.language = languageNamed(arguments[i + 1]).value_or(languageChoice::system);
    }

    // Keeps the first fault and ignores later ones, so the order of the checks below decides which
    // one the user reads.
    const auto fail = [&](commandLineFault fault, std::string argument) {
        if (request.fault != commandLineFault::none) return;
        request.fault = fault;
        request.faultArgument = std::move(argument);
    };
    bool languageGiven = false;
    std::string helpWritten, timeLimitWritten; // as written, for the line about them
    for (size_t i = 1; i < arguments.size() && request.fault == commandLineFault::none; ++i) {
        const std::string& argument = arguments[i];
        const std::optional<std::string> name = switchName(argument);
        if (!isKnownSwitch(name)) {
            fail(name && hasValueAttached(*name) ? commandLineFault::valueAttached
                                                 : commandLineFault::notUnderstood,
                 argument);
            break;
        }
        if (*name == "?" || *name == "help") {
            request.help = true;
            helpWritten = argument;
            continue;
        }
        // The value is the next argument, unless that is itself one of the switches.
        const bool hasValue = i + 1 < arguments.size() && !isKnownSwitch(switchName(arguments[i + 1]));
        // Advancing i here keeps the loop from reading the value as an argument of its own. /json
        // /report r.txt leaves /json without a value, while /json /bogus takes /bogus as the path.
        const std::string value = hasValue ? arguments[++i] : "";
        const std::string written = hasValue ? argument + " " + value : argument;
        if (*name == "lang") {
            // Needs its own flag, since the first pass may already have set request.language; that
            // pass also stored the choice, so here the value is only checked.
            if (languageGiven) fail(commandLineFault::givenTwice, argument);
            languageGiven = true;
            const std::optional<languageChoice> language = languageNamed(value);
            if (!language) fail(commandLineFault::languageExpected, written);
            continue;
        }
        if (*name == "timeout") {
            // The text kept for messages doubles as the mark that /timeout was seen; it holds at
            // least the switch, so it is not empty afterwards.
            if (!timeLimitWritten.empty()) fail(commandLineFault::givenTwice, argument);
            timeLimitWritten = written;
            const std::optional<int> seconds = timeLimitNamed(value);
            if (seconds)
                request.timeLimitSeconds = *seconds;
            else
                fail(commandLineFault::secondsExpected, written);
            continue;
        }
        std::string& path = *name == "report" ? request.reportPath : request.jsonPath;
        // A filled path marks the switch as seen. For /json a /json both this line and the next
        // call fail, and givenTwice wins.
        if (!path.empty()) fail(commandLineFault::givenTwice, argument);
        if (value.empty()) fail(commandLineFault::pathExpected, argument);
        path = value;
    }
    // Combinations can be judged only after the loop, as the switches may come in any order.
    if (request.help && request.unattended) fail(commandLineFault::helpWithOutput, helpWritten);
    if (!timeLimitWritten.empty() && !request.unattended)
        fail(commandLineFault::timeoutWithoutOutput, timeLimitWritten);
    // Comes before the samePath test, which two "-" would also meet.
    if (request.reportPath == standardOutputPath && request.jsonPath == standardOutputPath)
        fail(commandLineFault::bothToStandardOutput, "/json -");
    // Compares the paths as text, ignoring ASCII letter case: R.TXT and r.txt count as the same.
    // The test for empty keeps a line without either path from matching.
    if (!request.reportPath.empty() && lowerAscii(request.reportPath) == lowerAscii(request.jsonPath))
        fail(commandLineFault::samePath, "/json " + request.jsonPath);
    return request;
}

// ---- Texts -------------------------------------------------------------------------------------

std::string commandLineFaultText(const commandLineRequest& request) {
    const std::string& argument = request.faultArgument;
    const auto say = [&](const char* english, const char* german) {
        return argument + ": " + (germanUI ? german : english);
    };
    switch (request.fault) {
    case commandLineFault::none:
        return {};
    case commandLineFault::notUnderstood:
        return say("not understood; expected /report, /json, /lang, /timeout or /?",
                   "nicht verstanden; erwartet /report, /json, /lang, /timeout oder /?");
    case commandLineFault::valueAttached: {
        // The same with a blank in place of the first '=' or ':' after the name.
        std::string separated = argument;
        // Skips the switch's prefix, two characters for "--" and otherwise one.
        const size_t start = argument[0] == '-' && argument.size() > 1 && argument[1] == '-' ? 2 : 1;
        // A separator is sure to be found, as valueAttached is set only after hasValueAttached saw
        // one. Only the first is replaced: /json=C:\r.json becomes /json C:\r.json, with the
        // drive's colon intact.
        separated[argument.find_first_of("=:", start)] = ' ';
        return argument + ": " +
               (germanUI ? "nicht verstanden; erwartet den Wert als nächstes Argument: " + separated
                         : "not understood; expected the value as the next argument: " + separated);
    }
    case commandLineFault::pathExpected:
        return say("expected a path, or - for standard output",
                   "erwartet einen Pfad oder - für die Standardausgabe");
    case commandLineFault::languageExpected:
        return say("expected de or en", "erwartet de oder en");
    case commandLineFault::secondsExpected:
        // The limit is spelled out here and in usageText; a change of maxQueryTimeLimitSeconds has
        // to reach these texts too.
        return say("expected seconds from 1 to 3600", "erwartet Sekunden von 1 bis 3600");
    case commandLineFault::givenTwice:
        return say("given twice; expected once", "zweimal angegeben; erwartet einmal");
    case commandLineFault::timeoutWithoutOutput:
        return say("expected together with /report or /json", "erwartet zusammen mit /report oder /json");
    case commandLineFault::helpWithOutput:
        return say("expected alone or with /lang only", "erwartet allein oder nur mit /lang");
    case commandLineFault::samePath:
        return say("expected another file than that of /report",
                   "erwartet eine andere Datei als die von /report");
    case commandLineFault::bothToStandardOutput:
        return say("expected a path; only one output can go to standard output",
                   "erwartet einen Pfad; nur eine Ausgabe kann in die Standardausgabe gehen");
    }
    return {};
}

// The switches and the default of 120 seconds are literal text in both languages, to be kept in
// step with the parser and the header.
std::string usageText() {
    std::string text = "Tonvelo Pro \u2013 Hardware-Test " + std::string(programVersion) + "\n\n";
    if (germanUI) {
        text += "TonveloProHardwareTest.exe [/report PFAD] [/json PFAD] [/lang de|en] [/timeout SEKUNDEN]\n"
                "\n"
                "Ohne /report und /json öffnet sich das Fenster.\n"
                "/report PFAD: Prüfung ohne Fenster, der Bericht wird als Textdatei unter PFAD gespeichert "
                "(- für die Standardausgabe).\n"
                "/json PFAD: Prüfung ohne Fenster, das Ergebnis wird als JSON unter PFAD gespeichert "
                "(- für die Standardausgabe).\n"
                "/lang de|en: deutsche oder englische Texte für diesen Lauf.\n"
                "/timeout SEKUNDEN: Zeitgrenze der Systemabfrage einer Prüfung ohne Fenster, 1 bis 3600 "
                "(sonst 120).\n"
                "/?: diese Hilfe.\n"
                "\n"
                "Rückgabewert:";
    } else {
        text += "TonveloProHardwareTest.exe [/report PATH] [/json PATH] [/lang de|en] [/timeout SECONDS]\n"
                "\n"
                "Without /report and /json the window opens.\n"
                "/report PATH: check without a window and save the text report to PATH (- for standard "
                "output).\n"
                "/json PATH: check without a window and save the result as JSON to PATH (- for standard "
                "output).\n"
                "/lang de|en: German or English texts for this run.\n"
                "/timeout SECONDS: time limit of the system query in a check without a window, 1 to 3600 "
                "(otherwise 120).\n"
                "/?: this help.\n"
                "\n"
                "Exit status:";
    }
    // A row added to the table shows up here by itself. The line break precedes each row, so the
    // text ends without one.
    for (const exitStatusMeaning& meaning : exitStatusMeanings) {
        text += '\n';
        text += exitStatusLabel(meaning);
        text += ": ";
        text += exitStatusText(meaning);
    }
    return text;
}

void applyLanguageChoice(languageChoice choice) {
    if (choice == languageChoice::system)
        detectGermanUI();
    else
        germanUI = choice == languageChoice::german;
}
