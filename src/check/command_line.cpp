#include "check/command_line.h"

#include <optional>

#include "platform/ui_language.h"
#include "text/catalogue.h"
#include "text/text_helpers.h"
#include "text/utf8.h"

// ---- Splitting ---------------------------------------------------------------------------------

namespace {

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
        if (i >= line.size()) break;
        std::u16string argument;
        for (;;) {
            size_t backslashes = 0;
            while (i < line.size() && line[i] == u'\\') {
                ++backslashes;
                ++i;
            }
            bool literal = true; // whether line[i] itself belongs to the argument
            if (i < line.size() && line[i] == u'"') {
                if (backslashes % 2 == 0) {
                    if (inQuotes && i + 1 < line.size() && line[i + 1] == u'"') {
                        ++i; // "" inside quoting: one literal quote, quoting goes on
                    } else {
                        literal = false;
                        inQuotes = !inQuotes;
                    }
                }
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
    if (argument.size() < 2) return std::nullopt;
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

bool isKnownSwitch(const std::optional<std::string>& name) {
    return name &&
           (*name == "report" || *name == "json" || *name == "lang" || *name == "?" || *name == "help");
}

// Whether the argument asks for a run without a window, even in a form that is not understood.
bool asksForUnattendedRun(const std::optional<std::string>& name) {
    return name && (name->rfind("report", 0) == 0 || name->rfind("json", 0) == 0);
}

} // namespace

commandLineRequest parseCommandLine(const std::vector<std::string>& arguments) {
    commandLineRequest request;
    for (size_t i = 1; i < arguments.size(); ++i)
        request.unattended = request.unattended || asksForUnattendedRun(switchName(arguments[i]));

    bool languageGiven = false;
    const auto fail = [&](std::string text) {
        if (request.error.empty()) request.error = std::move(text);
    };
    for (size_t i = 1; i < arguments.size() && request.error.empty(); ++i) {
        const std::string& argument = arguments[i];
        const std::optional<std::string> name = switchName(argument);
        if (!name || !isKnownSwitch(name)) {
            fail("not understood: " + argument);
            break;
        }
        if (*name == "?" || *name == "help") {
            request.help = true;
            continue;
        }
        // The value is the next argument, unless that is itself one of the switches.
        if (i + 1 >= arguments.size() || isKnownSwitch(switchName(arguments[i + 1]))) {
            fail(argument + " needs a value");
            break;
        }
        const std::string& value = arguments[++i];
        if (*name == "lang") {
            const std::string language = lowerAscii(value);
            if (languageGiven) fail(argument + " given twice");
            if (language == "de")
                request.language = languageChoice::german;
            else if (language == "en")
                request.language = languageChoice::english;
            else
                fail(argument + " takes de or en, not: " + value);
            languageGiven = true;
            continue;
        }
        std::string& path = *name == "report" ? request.reportPath : request.jsonPath;
        if (!path.empty()) fail(argument + " given twice");
        if (value.empty()) fail(argument + " needs a path");
        path = value;
    }
    if (request.help && request.unattended) fail("/? is not combined with /report or /json");
    if (!request.reportPath.empty() && lowerAscii(request.reportPath) == lowerAscii(request.jsonPath))
        fail("/report and /json name the same file");
    return request;
}

// ---- Usage and language ------------------------------------------------------------------------

std::string usageText() {
    if (germanUI) {
        return "TonveloProHardwareTest.exe [/report PFAD] [/json PFAD] [/lang de|en]\n"
               "\n"
               "Ohne /report und /json öffnet sich das Fenster.\n"
               "/report PFAD: Prüfung ohne Fenster, der Bericht wird als Textdatei unter PFAD "
               "gespeichert.\n"
               "/json PFAD: Prüfung ohne Fenster, das Ergebnis wird als JSON unter PFAD "
               "gespeichert.\n"
               "/lang de|en: deutsche oder englische Texte für diesen Lauf.\n"
               "/?: diese Hilfe.\n"
               "\n"
               "Rückgabewert einer Prüfung ohne Fenster: 0 bis 3 die Stufe, 10 Prüfung "
               "fehlgeschlagen, 11 eine Ausgabedatei konnte nicht geschrieben werden, 2 ohne "
               "geschriebene Datei: Befehlszeile nicht verstanden.";
    }
    return "TonveloProHardwareTest.exe [/report PATH] [/json PATH] [/lang de|en]\n"
           "\n"
           "Without /report and /json the window opens.\n"
           "/report PATH: check without a window and save the text report to PATH.\n"
           "/json PATH: check without a window and save the result as JSON to PATH.\n"
           "/lang de|en: German or English texts for this run.\n"
           "/?: this help.\n"
           "\n"
           "Exit status of a check without a window: 0 to 3 the level, 10 the check failed, "
           "11 an output file could not be written, 2 with no file written: command line not "
           "understood.";
}

void applyLanguageChoice(languageChoice choice) {
    if (choice == languageChoice::system)
        detectGermanUI();
    else
        germanUI = choice == languageChoice::german;
}
