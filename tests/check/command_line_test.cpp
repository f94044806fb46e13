// The command line: splitting a Windows command line into arguments, reading the switches,
// and the language choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/command_line.h"
#include "evaluation/program_version.h"
#include "platform/ui_language.h"
#include "support/language_scope.h"
#include "text/catalogue.h"
#include "text/utf8.h"

namespace {

using arguments = std::vector<std::string>;

// Lines go in as UTF-16 and the arguments come back as UTF-8. After the program name, backslashes
// are special only in front of a quote: an even run is halved and the quote groups, an odd run is
// halved and the one left over makes the quote literal. In c\\\\"d e" four backslashes give two
// and the quote opens a group, so the argument is c\\d e; in a\\\"b three give one backslash and a
// literal quote.
TEST(splitCommandLine, followsTheRuntimeQuotingRules) {
    struct row {
        const char* line;
        arguments expected;
    };
    // The edge rows matter as much as the ordinary ones. A pair of quotes with nothing inside is
    // an argument and must not vanish, while trailing blanks add none. Inside a group a doubled
    // quote stands for one quote, and an unclosed group runs to the end of the line. The empty
    // line still gives one empty element, so the program name has its place at index 0 there too.
    const row rows[] = {
        {"prog.exe", {"prog.exe"}},
        {R"("C:\Program Files\Tonvelo\t.exe" /report r.txt)",
         {R"(C:\Program Files\Tonvelo\t.exe)", "/report", "r.txt"}},
        {"t.exe  /json\t  j.json   ", {"t.exe", "/json", "j.json"}},
        {R"(t.exe /report "C:\My Reports\r.txt")", {"t.exe", "/report", R"(C:\My Reports\r.txt)"}},
        // A folder path that ends in a backslash before the closing quote, as PowerShell's
        // Start-Process writes "$dir\".
        {R"(t.exe "C:\out\\" next)", {"t.exe", R"(C:\out\)", "next"}},
        {R"(t.exe a\\b c\\\\"d e")", {"t.exe", R"(a\\b)", R"(c\\d e)"}},
        {R"(t.exe \"quoted\" a\\\"b)", {"t.exe", R"("quoted")", R"(a\"b)"}},
        {R"(t.exe "say ""hi""" x)", {"t.exe", R"(say "hi")", "x"}},
        {R"(t.exe a"b c"d)", {"t.exe", "ab cd"}},
        {R"(t.exe "" x)", {"t.exe", "", "x"}},
        {R"(t.exe "unclosed arg)", {"t.exe", "unclosed arg"}},
        // The program name knows no backslash escapes; quotes only group.
        {R"(C:\odd\"quoted part"\t.exe /?)", {R"(C:\odd\quoted part\t.exe)", "/?"}},
        {R"("C:\dir\\t.exe")", {R"(C:\dir\\t.exe)"}},
        {"t.exe /report \"C:\\Users\\J\xC3\xBCrgen\\r.txt\"",
         {"t.exe", "/report", "C:\\Users\\J\xC3\xBCrgen\\r.txt"}},
        {"", {""}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(splitCommandLine(toUtf16(r.line)), r.expected);
    }
}

TEST(parseCommandLine, understoodCommandLines) {
    struct row {
        arguments args;
        std::string report, json;
        languageChoice language;
        bool help, unattended;
        // Last and with a default, so that a row without /timeout also checks that the request
        // keeps the default limit.
        int timeLimit = defaultQueryTimeLimitSeconds;
    };
    // A switch may begin with /, - or --, and case is ignored in its name and in the language
    // value, as /Lang DE shows. An output switch makes the run unattended; /lang or help alone
    // does not. The values 1 and 3600 are the two ends of the accepted range for /timeout and must
    // both pass.
    const row rows[] = {
        {{"t.exe"}, "", "", languageChoice::system, false, false},
        {{"t.exe", "/report", R"(C:\r.txt)"}, R"(C:\r.txt)", "", languageChoice::system, false, true},
        {{"t.exe", "--report", "r.txt", "--json", "j.json"},
         "r.txt",
         "j.json",
         languageChoice::system,
         false,
         true},
        {{"t.exe", "/JSON", "j.json", "/Lang", "DE"}, "", "j.json", languageChoice::german, false, true},
        {{"t.exe", "-json", "j.json", "-lang", "en"}, "", "j.json", languageChoice::english, false, true},
        {{"t.exe", "/lang", "de"}, "", "", languageChoice::german, false, false},
        {{"t.exe", "/?"}, "", "", languageChoice::system, true, false},
        {{"t.exe", "--help"}, "", "", languageChoice::system, true, false},
        {{"t.exe", "/lang", "en", "/?"}, "", "", languageChoice::english, true, false},
        // A value is taken as it is, also when it starts like a switch but is none.
        {{"t.exe", "/report", "-r.txt"}, "-r.txt", "", languageChoice::system, false, true},
        // "-": the standard output stream, for one of the two.
        {{"t.exe", "/json", "-", "/report", "r.txt"}, "r.txt", "-", languageChoice::system, false, true},
        {{"t.exe", "/report", "-", "/timeout", "1"}, "-", "", languageChoice::system, false, true, 1},
        {{"t.exe", "--TIMEOUT", "3600", "-json", "j.json"},
         "",
         "j.json",
         languageChoice::system,
         false,
         true,
         3600},
    };
    for (const row& r : rows) {
        const commandLineRequest request = parseCommandLine(r.args);
        SCOPED_TRACE(testing::PrintToString(r.args));
        EXPECT_EQ(request.fault, commandLineFault::none);
        // An understood request has nothing to report, so the text is empty in either language and
        // this test needs no language scope.
        EXPECT_EQ(commandLineFaultText(request), "");
        EXPECT_EQ(request.reportPath, r.report);
        EXPECT_EQ(request.jsonPath, r.json);
        EXPECT_EQ(request.language, r.language);
        EXPECT_EQ(request.help, r.help);
        EXPECT_EQ(request.unattended, r.unattended);
        EXPECT_EQ(request.timeLimitSeconds, r.timeLimit);
    }
}

// Anything not understood gives the line that names the argument and what was expected; once
// /report or /json appears in any form, the run stays without a window.
TEST(parseCommandLine, commandLinesNotUnderstood) {
    struct row {
        arguments args;
        // Checked although the parse failed: /bogus in front of /json j.json still gives true, so
        // the parser has to look at the arguments behind the first fault.
        bool unattended;
        commandLineFault fault;
        std::string line;
    };
    using enum commandLineFault;
    // The line repeats the switch as it was typed, so /JSON:C:\j.json is answered with /JSON. An
    // attached value is cut off at the first = or :, which leaves the colon of C: in the path. A
    // known switch does not serve as a path: /report followed by /json has no value, while -r.txt
    // in the test above is one. Same.txt and same.TXT count as one file because the comparison
    // ignores case.
    const row rows[] = {
        {{"t.exe", "/bogus"},
         false,
         notUnderstood,
         "/bogus: not understood; expected /report, /json, /lang, /timeout or /?"},
        {{"t.exe", "report.txt"},
         false,
         notUnderstood,
         "report.txt: not understood; expected /report, /json, /lang, /timeout or /?"},
        {{"t.exe", "/"},
         false,
         notUnderstood,
         "/: not understood; expected /report, /json, /lang, /timeout or /?"},
        {{"t.exe", "/lang", "fr"}, false, languageExpected, "/lang fr: expected de or en"},
        {{"t.exe", "/lang"}, false, languageExpected, "/lang: expected de or en"},
        {{"t.exe", "/lang", "de", "--lang", "en"}, false, givenTwice, "--lang: given twice; expected once"},
        {{"t.exe", "/report"}, true, pathExpected, "/report: expected a path, or - for standard output"},
        {{"t.exe", "/report", "/json", "j.json"},
         true,
         pathExpected,
         "/report: expected a path, or - for standard output"},
        {{"t.exe", "/report", ""}, true, pathExpected, "/report: expected a path, or - for standard output"},
        {{"t.exe", "/report", "a.txt", "/report", "b.txt"},
         true,
         givenTwice,
         "/report: given twice; expected once"},
        {{"t.exe", "/json", "j.json", "/bogus"},
         true,
         notUnderstood,
         "/bogus: not understood; expected /report, /json, /lang, /timeout or /?"},
        {{"t.exe", "/bogus", "/json", "j.json"},
         true,
         notUnderstood,
         "/bogus: not understood; expected /report, /json, /lang, /timeout or /?"},
        {{"t.exe", "--report=r.txt"},
         true,
         valueAttached,
         "--report=r.txt: not understood; expected the value as the next argument: --report r.txt"},
        {{"t.exe", "/JSON:C:\\j.json"},
         true,
         valueAttached,
         "/JSON:C:\\j.json: not understood; expected the value as the next argument: /JSON C:\\j.json"},
        {{"t.exe", "-lang=de"},
         false,
         valueAttached,
         "-lang=de: not understood; expected the value as the next argument: -lang de"},
        {{"t.exe", "/?", "/report", "r.txt"}, true, helpWithOutput, "/?: expected alone or with /lang only"},
        {{"t.exe", "/report", "Same.txt", "/json", "same.TXT"},
         true,
         samePath,
         "/json same.TXT: expected another file than that of /report"},
        {{"t.exe", "/report", "-", "/json", "-"},
         true,
         bothToStandardOutput,
         "/json -: expected a path; only one output can go to standard output"},
        {{"t.exe", "/json", "j.json", "/timeout", "0"},
         true,
         secondsExpected,
         "/timeout 0: expected seconds from 1 to 3600"},
        {{"t.exe", "/json", "j.json", "/timeout", "3601"},
         true,
         secondsExpected,
         "/timeout 3601: expected seconds from 1 to 3600"},
        {{"t.exe", "/json", "j.json", "/timeout", "1.5"},
         true,
         secondsExpected,
         "/timeout 1.5: expected seconds from 1 to 3600"},
        {{"t.exe", "/json", "j.json", "/timeout"},
         true,
         secondsExpected,
         "/timeout: expected seconds from 1 to 3600"},
        {{"t.exe", "/timeout", "30"},
         false,
         timeoutWithoutOutput,
         "/timeout 30: expected together with /report or /json"},
        {{"t.exe", "/json", "j.json", "/timeout", "5", "/timeout", "6"},
         true,
         givenTwice,
         "/timeout: given twice; expected once"},
    };
    // The expected lines are English, so the language is fixed here; otherwise the result would
    // depend on the language set when the test starts.
    const languageScope english(false);
    for (const row& r : rows) {
        const commandLineRequest request = parseCommandLine(r.args);
        SCOPED_TRACE(testing::PrintToString(r.args));
        EXPECT_EQ(request.fault, r.fault);
        EXPECT_EQ(commandLineFaultText(request), r.line);
        EXPECT_EQ(request.unattended, r.unattended);
    }
}

// The line is in the language of the run: /lang where it is understood, wherever it stands.
TEST(commandLineFaultText, followsTheLanguageOfTheRun) {
    // Starting in English means that the German line below can come only from the choice made in
    // the request.
    const languageScope restore(false);
    // The fault, /timeout 0, stands before /lang de. A parser that stopped at the first fault
    // would leave the language at system and the line would not be German.
    const commandLineRequest request =
        parseCommandLine({"t.exe", "/json", "j.json", "/timeout", "0", "/lang", "de"});
    EXPECT_EQ(request.language, languageChoice::german);
    // The choice has to be applied before the text is asked for, because parsing by itself is not
    // expected to change the language.
    applyLanguageChoice(request.language);
    EXPECT_EQ(commandLineFaultText(request), "/timeout 0: erwartet Sekunden von 1 bis 3600");
    // A language that is not understood falls back to system, even with a valid /json behind it.
    EXPECT_EQ(parseCommandLine({"t.exe", "/lang", "fr", "/json", "j.json"}).language, languageChoice::system);
}

TEST(usageText, namesEverySwitchInBothLanguages) {
    // Indexed by the bool of the loop: texts[0] is the English text and texts[1] the German one.
    std::string texts[2];
    for (bool german : {false, true}) {
        // Must be in place before usageText is called, since the function takes no language
        // argument.
        const languageScope scope(german);
        texts[german] = usageText();
        for (const char* word : {"/report", "/json", "/lang de|en", "/timeout", "/?", "10", "11", "12"})
            EXPECT_NE(texts[german].find(word), std::string::npos) << word << " (german " << german << ")";
        // The version in the first line; each exit status with its meaning on a line of its own.
        EXPECT_EQ(texts[german].substr(0, texts[german].find('\n')),
                  "Tonvelo Pro \u2013 Hardware-Test " + std::string(programVersion));
        for (const exitStatusMeaning& meaning : exitStatusMeanings) {
            // The newline in front makes the search match only at the start of a line, so a status
            // mentioned in the middle of a sentence does not count. For the status 10 the text
            // looked for is a newline, "10: " and its meaning in the language of this pass.
            std::string line(1, '\n');
            line += exitStatusLabel(meaning) + ": " + exitStatusText(meaning);
            EXPECT_NE(texts[german].find(line), std::string::npos) << line;
        }
    }
    // The searches above would also pass if both passes gave the same words around the switches;
    // this and the German word below rule that out.
    EXPECT_NE(texts[0], texts[1]);
    EXPECT_NE(texts[1].find("Fenster"), std::string::npos);
}

TEST(applyLanguageChoice, overridesOrFollowsTheUserInterfaceLanguage) {
    const languageScope restore(germanUI);
    // German first and English second, so that at least one of the two calls has to change the
    // flag, whatever it was at the start.
    applyLanguageChoice(languageChoice::german);
    EXPECT_TRUE(germanUI);
    applyLanguageChoice(languageChoice::english);
    EXPECT_FALSE(germanUI);
    applyLanguageChoice(languageChoice::system);
    // The system's language differs between machines, so the expectation is worked out from the
    // same lookup instead of being a fixed value.
    EXPECT_EQ(germanUI, isGermanLanguage(userUILanguage()));
}

} // namespace
