// The command line: splitting a Windows command line into arguments, reading the switches,
// and the language choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/command_line.h"
#include "platform/ui_language.h"
#include "support/language_scope.h"
#include "text/catalogue.h"
#include "text/utf8.h"

namespace {

using arguments = std::vector<std::string>;

TEST(splitCommandLine, followsTheRuntimeQuotingRules) {
    struct row {
        const char* line;
        arguments expected;
    };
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
    };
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
    };
    for (const row& r : rows) {
        const commandLineRequest request = parseCommandLine(r.args);
        SCOPED_TRACE(testing::PrintToString(r.args));
        EXPECT_EQ(request.error, "");
        EXPECT_EQ(request.reportPath, r.report);
        EXPECT_EQ(request.jsonPath, r.json);
        EXPECT_EQ(request.language, r.language);
        EXPECT_EQ(request.help, r.help);
        EXPECT_EQ(request.unattended, r.unattended);
    }
}

// Anything not understood is an error that names the argument; once /report or /json appears
// in any form, the run stays without a window.
TEST(parseCommandLine, commandLinesNotUnderstood) {
    struct row {
        arguments args;
        bool unattended;
        std::string error;
    };
    const row rows[] = {
        {{"t.exe", "/bogus"}, false, "not understood: /bogus"},
        {{"t.exe", "report.txt"}, false, "not understood: report.txt"},
        {{"t.exe", "/"}, false, "not understood: /"},
        {{"t.exe", "/lang", "fr"}, false, "/lang takes de or en, not: fr"},
        {{"t.exe", "/lang"}, false, "/lang needs a value"},
        {{"t.exe", "/lang", "de", "--lang", "en"}, false, "--lang given twice"},
        {{"t.exe", "/report"}, true, "/report needs a value"},
        {{"t.exe", "/report", "/json", "j.json"}, true, "/report needs a value"},
        {{"t.exe", "/report", ""}, true, "/report needs a path"},
        {{"t.exe", "/report", "a.txt", "/report", "b.txt"}, true, "/report given twice"},
        {{"t.exe", "/json", "j.json", "/bogus"}, true, "not understood: /bogus"},
        {{"t.exe", "/bogus", "/json", "j.json"}, true, "not understood: /bogus"},
        {{"t.exe", "--report=r.txt"}, true, "not understood: --report=r.txt"},
        {{"t.exe", "/JSON:j.json"}, true, "not understood: /JSON:j.json"},
        {{"t.exe", "/?", "/report", "r.txt"}, true, "/? is not combined with /report or /json"},
        {{"t.exe", "/report", "Same.txt", "/json", "same.TXT"}, true, "/report and /json name the same file"},
    };
    for (const row& r : rows) {
        const commandLineRequest request = parseCommandLine(r.args);
        SCOPED_TRACE(testing::PrintToString(r.args));
        EXPECT_EQ(request.error, r.error);
        EXPECT_EQ(request.unattended, r.unattended);
    }
}

TEST(usageText, namesEverySwitchInBothLanguages) {
    std::string texts[2];
    for (bool german : {false, true}) {
        const languageScope scope(german);
        texts[german] = usageText();
        for (const char* word : {"/report", "/json", "/lang de|en", "/?", "10", "11"})
            EXPECT_NE(texts[german].find(word), std::string::npos) << word << " (german " << german << ")";
    }
    EXPECT_NE(texts[0], texts[1]);
    EXPECT_NE(texts[1].find("Fenster"), std::string::npos);
}

TEST(applyLanguageChoice, overridesOrFollowsTheUserInterfaceLanguage) {
    const languageScope restore(germanUI);
    applyLanguageChoice(languageChoice::german);
    EXPECT_TRUE(germanUI);
    applyLanguageChoice(languageChoice::english);
    EXPECT_FALSE(germanUI);
    applyLanguageChoice(languageChoice::system);
    EXPECT_EQ(germanUI, isGermanLanguage(userUILanguage()));
}

} // namespace
