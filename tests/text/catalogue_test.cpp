/*
 * Checks the catalogue of German and English interface texts and how the program picks between the
 * languages. Some tests walk the whole table through entries() and hold it to rules on keys,
 * typography and placeholders, counting with placeholders() and occurrences(). Others look texts
 * up with tr(), whose answer depends on the global germanUI; tests that write this flag use the
 * languageFlag fixture, so the change does not leak into later tests. The remaining ones cover the
 * decision itself, from language ids, locale variables and the platform's own setting.
 */
#include "text/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui_language.h"
#include "text/format.h"
#include "text/utf8.h"

namespace {

// These are UTF-8 bytes for searches in encoded text; checks on decoded text use the code points
// 0x2026 and 0x2013 instead.
const std::string ellipsis = "\xE2\x80\xA6"; // …
const std::string enDash = "\xE2\x80\x93";   // –

// Copies the range between the two ends into a vector, so that a test can loop over it and ask for
// its size.
std::vector<catalogueEntry> entries() {
    return {catalogueBegin(), catalogueEnd()};
}

// Sets the language for one test and restores it afterwards.
class languageFlag : public testing::Test {
  protected:
    // GoogleTest also calls this after a body with failed assertions, so the flag is put back then
    // too.
    void TearDown() override { germanUI = saved_; }
    // Read while the fixture is constructed, before the body can change the flag; each test gets a
    // fixture object of its own.
    bool saved_ = germanUI;
};

// The printf placeholders of a text, in order ("%%" is not one).
std::vector<std::string> placeholders(std::string_view text) {
    std::vector<std::string> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // Both signs are stepped over, or the second one in "%%d" would be taken for the start of
        // a "%d".
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
            continue;
        }
        // Passes over flags, width and precision; the character after them counts as the
        // conversion. For "%.2f" at i = 0, j stops at 3 and the piece is four characters long.
        // Length modifiers are not in the set, so "%ld" would come out as "%l".
        size_t j = i + 1;
        while (j < text.size() && std::string_view("-.0123456789").find(text[j]) != std::string_view::npos)
            ++j;
        // substr shortens the length to what is left, so a lone "%" at the end of a text still
        // yields "%" and shows up as an unexpected placeholder.
        found.emplace_back(text.substr(i, j + 1 - i));
        i = j;
    }
    return found;
}

// The search resumes one byte after the last hit, so overlapping matches count as well: "aa" is
// found twice in "aaa".
size_t occurrences(std::string_view text, std::string_view piece) {
    size_t count = 0;
    for (size_t pos = text.find(piece); pos != std::string_view::npos; pos = text.find(piece, pos + 1))
        ++count;
    return count;
}

TEST(catalogue, keysAreUniqueLowerSnakeCase) {
    const auto all = entries();
    // Pins the size of the table: adding or removing an entry means changing this number too.
    EXPECT_EQ(all.size(), 153u);
    std::set<std::string_view> keys;
    for (const auto& e : all) {
        SCOPED_TRACE(e.key);
        const std::string_view key = e.key;
        EXPECT_FALSE(key.empty());
        EXPECT_EQ(key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string_view::npos);
        // insert reports false for a key the set already holds. The placeholder test relies on
        // unique keys, because it counts matching entries and not distinct names.
        EXPECT_TRUE(keys.insert(key).second) << "duplicate key";
    }
}

// The rules every text keeps, in both languages.
TEST(catalogue, textsKeepTheTypographicRules) {
    // Beyond ASCII, only these characters appear.
    const std::set<char32_t> allowed = {U'ä', U'ö', U'ü', U'Ä', U'Ü', U'ß', 0x2026, 0x00B7, 0x2013};
    for (const auto& e : entries()) {
        // Compares content including case, so "threads" against "Threads" passes, while a text
        // spelt identically in both languages fails.
        EXPECT_STRNE(e.german, e.english) << e.key;
        for (const std::string_view text : {std::string_view(e.german), std::string_view(e.english)}) {
            SCOPED_TRACE(std::string(e.key) + ": " + std::string(text));
            // A failed ASSERT leaves the whole test function, so the entries after an empty text
            // are not checked in that run.
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(sanitizeUtf8(text), text) << "not valid UTF-8";
            EXPECT_EQ(trimSpace(text), text) << "white space at an end";
            EXPECT_EQ(text.find_first_of("\t\r"), std::string_view::npos);
            EXPECT_EQ(text.find("  "), std::string_view::npos) << "double space";

            const std::vector<char32_t> cps = decodeUtf8(text);
            for (char32_t c : cps) {
                // The allowed set holds German letters, the ellipsis, the middle dot and the en
                // dash. Typographic quotes or a no-break space would therefore fail, and below
                // 0x20 only the line feed passes.
                if (c >= 0x80) {
                    EXPECT_TRUE(allowed.count(c)) << "U+" << std::hex << uint32_t(c);
                } else if (c < 0x20) {
                    EXPECT_EQ(c, U'\n');
                }
            }
            // Positions count code points, not bytes, so a neighbour is one whole character even
            // next to an umlaut or an ellipsis.
            for (size_t i = 0; i < cps.size(); ++i) {
                // An ellipsis must end the text and follow a word and one space. "Check in
                // progress …" has 19 code points: the ellipsis is at 18, the space at 17 and the
                // "s" at 16. The ASSERT keeps i - 2 from wrapping round, as i is unsigned.
                if (cps[i] == 0x2026) {
                    EXPECT_EQ(i + 1, cps.size()) << "… not last";
                    ASSERT_GE(i, 2u);
                    EXPECT_EQ(cps[i - 1], U' ');
                    EXPECT_NE(cps[i - 2], U' ');
                }
                // A middle dot separates two parts, with one space on each side. In "%s · driver
                // %s" it stands at 3, between spaces at 2 and 4, with "s" at 1 and "d" at 5. The
                // two ASSERTs keep all four neighbours inside the vector.
                if (cps[i] == 0x00B7) {
                    ASSERT_GE(i, 2u);
                    ASSERT_LT(i + 2, cps.size());
                    EXPECT_EQ(cps[i - 1], U' ');
                    EXPECT_EQ(cps[i + 1], U' ');
                    EXPECT_NE(cps[i - 2], U' ');
                    EXPECT_NE(cps[i + 2], U' ');
                }
            }
            const std::string_view key = e.key;
            // Works both ways: the named key must hold exactly one such character and every other
            // key none. A second text with a line break or an en dash needs these conditions
            // widened.
            EXPECT_EQ(occurrences(text, "\n"), key == "saved_message" ? 1u : 0u);
            EXPECT_EQ(occurrences(text, enDash), key == "error_title" ? 1u : 0u);
            EXPECT_EQ(text.find("..."), std::string_view::npos) << "three points instead of …";
        }
    }
}

// Callers fill the format texts with one argument list for both languages; every other text
// must hold no placeholder at all.
TEST(catalogue, formatTextsHoldTheSamePlaceholders) {
    // Lists the keys whose texts take arguments, with their placeholders in order. A new format
    // text needs a row here, or it is held to the empty list below and fails.
    const struct {
        const char* key;
        std::vector<std::string> expected;
    } formats[] = {
        {"capability_summary", {"%s", "%s", "%s", "%s"}},
        {"cpu_card_detail", {"%d", "%d", "%.2f"}},
        {"ram_card_detail", {"%.1f", "%.1f"}},
        {"gpu_card_detail", {"%s", "%s"}},
        {"disk_card_detail", {"%.0f", "%.0f"}},
        {"saved_message", {"%s"}},
        {"limit_threads", {"%d", "%d"}},
        {"limit_memory", {"%d", "%s"}},
        {"limit_graphics", {"%d"}},
        {"limit_graphics_memory", {"%d", "%s"}},
        {"limit_graphics_api", {"%s", "%s"}},
        {"limit_time", {"%s"}},
        {"note_busy", {"%s"}},
        {"directml_figures", {"%d", "%d"}},
        {"change_memory", {"%d"}},
        {"change_graphics_card", {"%d"}},
        {"change_threads", {"%d"}},
        {"advice_then", {"%s", "%s"}},
        {"advice_then_line", {"%s"}},
        {"advice_line", {"%s"}},
        {"advice_most_helpful", {"%s", "%s"}},
        {"directml_half_figures", {"%d", "%d"}},
        {"limit_line", {"%s"}},
        {"estimate_about", {"%s"}},
        {"estimate_range", {"%s", "%s"}},
        {"err_query_timeout", {"%d"}},
        {"err_report_not_written", {"%s", "%s"}},
        {"err_json_not_written", {"%s", "%s"}},
    };
    size_t formatTexts = 0;
    for (const auto& e : entries()) {
        SCOPED_TRACE(e.key);
        std::vector<std::string> expected;
        // The comma expression puts both steps under the if: the expected list is copied and the
        // match is counted. An entry without a row keeps the empty list.
        for (const auto& f : formats)
            if (std::string_view(f.key) == e.key) expected = f.expected, ++formatTexts;
        // Lists are compared in order, since arguments are filled in by position: for
        // "limit_memory" a translation with "%s" before "%d" fails.
        EXPECT_EQ(placeholders(e.english), expected);
        EXPECT_EQ(placeholders(e.german), expected);
        // placeholders() skips "%%", but this count sees both signs. Requiring one sign for each
        // placeholder therefore rules out a literal percent sign in any text, including those
        // without arguments.
        EXPECT_EQ(occurrences(e.english, "%"), expected.size());
        EXPECT_EQ(occurrences(e.german, "%"), expected.size());
    }
    // Catches a row whose key is missing from the catalogue, for example after a rename: it would
    // match no entry, and the loop above would not notice.
    EXPECT_EQ(formatTexts, std::size(formats));
}

TEST_F(languageFlag, formatTextsFillInBothLanguages) {
    germanUI = false;
    EXPECT_EQ(format(tr("cpu_card_detail"), {8, 16, 123.456}), "8 cores · 16 threads · 123.46 GOPS");
    // 12.25 lies exactly halfway in binary and goes to the even digit, 12.2, while 7.95 is stored
    // slightly above its decimal value and gives 8.0. The disk line shows the same tie rule:
    // 1234.5 becomes 1234 and 2345.5 becomes 2346.
    EXPECT_EQ(format(tr("ram_card_detail"), {7.95, 12.25}), "8.0 GB free · 12.2 GB/s");
    EXPECT_EQ(format(tr("disk_card_detail"), {1234.5, 2345.5}), "1234 MB/s write · 2346 MB/s read");
    EXPECT_EQ(format(tr("gpu_card_detail"), {"8.0 GB VRAM", "31.0.15.3623"}),
              "8.0 GB VRAM · driver 31.0.15.3623");
    // Only the words change with the language; the figures keep a decimal point, as in "8.0 GB",
    // and not the German comma.
    germanUI = true;
    EXPECT_EQ(format(tr("cpu_card_detail"), {8, 16, 123.456}), "8 Kerne · 16 Threads · 123.46 GOPS");
    EXPECT_EQ(format(tr("ram_card_detail"), {7.95, 12.25}), "8.0 GB frei · 12.2 GB/s");
    EXPECT_EQ(format(tr("disk_card_detail"), {1234.5, 2345.5}), "1234 MB/s Schreiben · 2346 MB/s Lesen");
    // The ratings are passed in already translated, since format only inserts them; the flag
    // affects the surrounding sentence through tr().
    EXPECT_EQ(format(tr("capability_summary"), {"geeignet", "geeignet", "eingeschränkt", "nicht empfohlen"}),
              "Vocal Extraction: geeignet · MIDI: geeignet · Voice Clone: eingeschränkt · "
              "maximale Qualität: nicht empfohlen.");
    // The path comes after the line break, and its backslashes are inserted unchanged.
    EXPECT_EQ(format(tr("saved_message"), {"C:\\Users\\anna\\Desktop\\report.txt"}),
              "Der Bericht wurde gespeichert unter:\nC:\\Users\\anna\\Desktop\\report.txt");
}

TEST_F(languageFlag, trChoosesTheLanguage) {
    // The wording is pinned literally, so rewording one of these entries in the catalogue means
    // changing its row too. Format texts appear with their placeholders unfilled, because tr()
    // only looks up.
    const struct {
        const char* key;
        const char* english;
        const char* german;
    } texts[] = {
        {"header_title", "AUTOMATIC HARDWARE TEST", "AUTOMATISCHER HARDWARE-TEST"},
        {"header_subtitle",
         "Local suitability check for vocal extraction, MIDI and voice cloning · no administrator rights "
         "required",
         "Lokale Prüfung für Vocal Extraction, MIDI und Voice Clone · keine Administratorrechte "
         "erforderlich"},
        {"start_error", "The hardware test window could not be started.",
         "Das Fenster des Hardwaretests konnte nicht gestartet werden."},
        {"error_title", "Tonvelo Pro – Error", "Tonvelo Pro – Fehler"},
        {"os", "Operating system", "Betriebssystem"},
        {"storage", "Storage", "Datenträger"},
        {"not_checked", "Not checked", "Noch nicht geprüft"},
        {"checking", "Checking", "Wird geprüft"},
        {"not_detected", "Not detected", "Nicht erkannt"},
        {"unknown", "Unknown", "Unbekannt"},
        {"ready", "Ready. Start the automatic hardware check.",
         "Bereit. Starte die automatische Hardwareprüfung."},
        {"finished", "Hardware check completed.", "Prüfung abgeschlossen."},
        {"failed", "Hardware check failed", "Prüfung fehlgeschlagen"},
        {"result", "OVERALL RESULT", "GESAMTERGEBNIS"},
        {"scan_button", "Check hardware now", "Hardware jetzt prüfen"},
        {"scanning_button", "Check in progress …", "Prüfung läuft …"},
        {"save_button", "Save report", "Bericht speichern"},
        {"close_button", "Close", "Schließen"},
        {"stage_start", "Preparing the hardware check …", "Hardwareprüfung wird vorbereitet …"},
        {"stage_system", "Detecting Windows, processor, and memory …",
         "Windows, Prozessor und Arbeitsspeicher werden erkannt …"},
        {"stage_gpu", "Checking graphics card, driver, and AI acceleration …",
         "Grafikkarte, Treiber und KI-Beschleunigung werden geprüft …"},
        {"stage_cpu_bench", "Running a short processor performance test …",
         "Kurzer Prozessor-Leistungstest läuft …"},
        {"stage_cpu_vector", "Measuring the processor's AI throughput …",
         "KI-Durchsatz des Prozessors wird gemessen …"},
        {"stage_memory_bench", "Measuring memory throughput …", "Arbeitsspeicher-Durchsatz wird gemessen …"},
        {"stage_disk_bench", "Running a temporary disk test …", "Temporärer Datenträgertest läuft …"},
        {"stage_evaluate", "Evaluating the results for Tonvelo Pro …",
         "Ergebnisse werden für Tonvelo Pro bewertet …"},
        {"unexpected_error", "Unexpected error during the hardware check",
         "Unerwarteter Fehler während der Hardwareprüfung"},
        {"rating_good", "suitable", "geeignet"},
        {"rating_limited", "limited", "eingeschränkt"},
        {"rating_not", "not recommended", "nicht empfohlen"},
        {"maximum_quality", "Maximum quality mode", "Maximale Qualitätsstufe"},
        {"capability_summary", "Vocal extraction: %s · MIDI: %s · voice cloning: %s · maximum quality: %s.",
         "Vocal Extraction: %s · MIDI: %s · Voice Clone: %s · maximale Qualität: %s."},
        {"level_bad_badge", "NOT SUITABLE", "NICHT GEEIGNET"},
        {"level_excellent_badge", "VERY GOOD BASIS", "SEHR GUTE BASIS"},
        {"level_good_badge", "GOOD BASIS", "GUTE BASIS"},
        {"level_limited_badge", "LIMITED", "EINGESCHRÄNKT"},
        {"main_note", "Main note:", "Wichtigster Hinweis:"},
        {"cpu_card_detail", "%d cores · %d threads · %.2f GOPS", "%d Kerne · %d Threads · %.2f GOPS"},
        {"ram_card_detail", "%.1f GB free · %.1f GB/s", "%.1f GB frei · %.1f GB/s"},
        {"gpu_card_detail", "%s · driver %s", "%s · Treiber %s"},
        {"disk_card_detail", "%.0f MB/s write · %.0f MB/s read", "%.0f MB/s Schreiben · %.0f MB/s Lesen"},
        {"free", "free", "frei"},
        {"cpu_fallback", "CPU fallback", "CPU-Fallback"},
        {"report_created", "Created", "Erstellt"},
        {"cores", "cores", "Kerne"},
        {"threads", "threads", "Threads"},
        {"benchmarks", "SHORT PERFORMANCE TESTS", "KURZE LEISTUNGSTESTS"},
        {"disk_benchmark", "Storage", "Datenträger"},
        {"cpu_vector_benchmark", "AI throughput (processor)", "KI-Durchsatz (Prozessor)"},
        {"gpu_compute_benchmark", "AI throughput (GPU)", "KI-Durchsatz (GPU)"},
        {"write", "write", "Schreiben"},
        {"read", "read", "Lesen"},
        {"recommendations", "NOTES AND RECOMMENDATIONS", "HINWEISE UND EMPFEHLUNGEN"},
        {"saved_message", "The report was saved to:\n%s", "Der Bericht wurde gespeichert unter:\n%s"},
        {"saved_title", "Report saved", "Bericht gespeichert"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.key);
        // The flag is switched between two lookups of the same key, so tr() has to consult it on
        // each call; a text remembered from the first call would fail the second check.
        germanUI = false;
        EXPECT_EQ(tr(t.key), t.english);
        germanUI = true;
        EXPECT_EQ(tr(t.key), t.german);
    }
}

TEST_F(languageFlag, trReturnsUnknownKeysUnchanged) {
    for (bool german : {false, true}) {
        germanUI = german;
        // Near misses must not match: "OS" differs from "os" in case, "rec" is only the start of
        // "recommendations", "saved_message " has a space too many, and "Schließen" is a text
        // rather than a key. The empty key comes back empty.
        for (const char* key : {"", "no_such_key", "OS", "rec", "saved_message ", "Schließen", "%s"}) {
            // Prints the key in quotes, so the empty key and the trailing space can be seen in a
            // failure message.
            SCOPED_TRACE(testing::PrintToString(key));
            EXPECT_EQ(tr(key), key);
        }
        // A view that is not terminated right after the key still finds the entry.
        const std::string longer = "rating_good_and_more";
        // The first 11 characters are "rating_good", followed in memory by "_and_more". A lookup
        // that ignored the view's length would see the longer name, find no entry and return it
        // unchanged.
        EXPECT_EQ(tr(std::string_view(longer).substr(0, 11)), german ? "geeignet" : "suitable");
    }
}

TEST_F(languageFlag, trReturnsPiecesThatCallersRelyOn) {
    for (bool german : {false, true}) {
        germanUI = german;
        SCOPED_TRACE(german ? "German" : "English");
        const std::string saved = tr("saved_message");
        // Together these checks fix the shape of the text: its only line break stands between the
        // colon and the path, and nothing follows the path.
        EXPECT_EQ(occurrences(saved, "\n"), 1u);
        EXPECT_NE(saved.find(":\n%s"), std::string::npos);
        EXPECT_TRUE(saved.ends_with(":\n%s"));

        // The ending is checked twice, as encoded bytes and as one decoded code point, because the
        // ellipsis takes three bytes in UTF-8.
        const std::string scanning = tr("scanning_button");
        EXPECT_TRUE(scanning.ends_with(" " + ellipsis));
        EXPECT_EQ(decodeUtf8(scanning).back(), char32_t(0x2026));

        EXPECT_EQ(tr("cpu_card_detail"),
                  german ? "%d Kerne · %d Threads · %.2f GOPS" : "%d cores · %d threads · %.2f GOPS");
    }
}

TEST(language, germanForEveryGermanVariant) {
    // In a Windows language id the low ten bits hold the primary language, and German is 7. 0x0C07
    // & 0x3FF gives 7, but 0x0107 & 0x3FF stays 0x107; a test of the low byte alone would wrongly
    // accept the latter.
    const struct {
        uint16_t id;
        bool german;
    } cases[] = {
        {0x0407, true},                   // Germany
        {0x0807, true},                   // Switzerland
        {0x0C07, true},                   // Austria
        {0x1007, true},                   // Luxembourg
        {0x1407, true},                   // Liechtenstein
        {0x0007, true},                   // neutral German
        {0x0409, false},                  // English, United States
        {0x0809, false},                  // English, United Kingdom
        {0x040C, false},                  // French, France
        {0x0413, false},                  // Dutch
        {0x0000, false}, {0x0107, false}, // primary language 0x107, not 7
        {0xFFFF, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        EXPECT_EQ(isGermanLanguage(c.id), c.german);
    }
}

TEST(language, localeVariablesGiveALanguageId) {
    // The first variable that is neither null nor empty decides, even when it names no German
    // locale: "C" in LC_ALL hides a German LANG. Each German variant gives 0x0407, so "de_CH" does
    // not become 0x0807, and everything else gives 0x0409, French included. The region plays no
    // part, as "en_DE" shows.
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        uint16_t expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, 0x0409},
        {"de_DE.UTF-8", nullptr, nullptr, 0x0407},
        {nullptr, "de_CH.UTF-8", nullptr, 0x0407},
        {nullptr, nullptr, "de_AT.UTF-8", 0x0407},
        {nullptr, nullptr, "de", 0x0407},
        {nullptr, nullptr, "de@euro", 0x0407},
        {nullptr, nullptr, "de_DE", 0x0407},
        {"en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", 0x0409}, // LC_ALL wins
        {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", 0x0409},       // then LC_MESSAGES
        {"", "", "de_DE.UTF-8", 0x0407},                       // empty counts as unset
        {"", nullptr, "", 0x0409},
        {"C", nullptr, "de_DE.UTF-8", 0x0409},
        {"C.UTF-8", nullptr, nullptr, 0x0409},
        {"POSIX", nullptr, nullptr, 0x0409},
        {"fr_FR.UTF-8", nullptr, nullptr, 0x0409},
        {"dsb_DE.UTF-8", nullptr, nullptr, 0x0409}, // Lower Sorbian in Germany is not German
        {"en_DE.UTF-8", nullptr, nullptr, 0x0409},
    };
    for (const auto& c : cases) {
        // Null appears as "-" and an empty string as nothing, so the two forms of unset can be
        // told apart in a failure message.
        SCOPED_TRACE(testing::Message()
                     << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
                     << (c.lang ? c.lang : "-"));
        EXPECT_EQ(languageIdFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected);
    }
}

TEST_F(languageFlag, detectFollowsThePlatformLanguage) {
    // Starts from the opposite of the right answer, so the check passes only if detectGermanUI()
    // really writes the flag: on a German system it goes from false to true. The expectation comes
    // from the platform, so the test holds in any language.
    germanUI = !isGermanLanguage(userUILanguage());
    detectGermanUI();
    EXPECT_EQ(germanUI, isGermanLanguage(userUILanguage()));
}

} // namespace
