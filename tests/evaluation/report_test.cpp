// The text report: golden files in both languages, line ends, the label column, special lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "evaluation/cards.h"
#include "evaluation/evaluate.h"
#include "evaluation/program_version.h"
#include "evaluation/report.h"
#include "support/language_scope.h"
#include "text/catalogue.h"
#include "text/format.h"
#include "text/utf8.h"

namespace {

// Under Wine the Unix file system is drive Z:, so the build's Unix path is turned into one.
std::string goldenPath(const std::string& name) {
    std::string path = std::string(GOLDEN_DIR) + "/" + name;
#ifdef _WIN32
    // A path that starts with a drive letter stays as it is. "/src/golden/report_en.txt" becomes
    // "Z:\src\golden\report_en.txt". front() has a character to read, since a slash and the name
    // were just appended.
    if (path.front() == '/') {
        path = "Z:" + path;
        std::replace(path.begin(), path.end(), '/', '\\');
    }
#endif
    return path;
}

std::string readFile(const std::string& path) {
    // Binary, so that the CR LF line ends of a golden file reach the comparison unchanged.
    std::ifstream in(path, std::ios::binary);
    // ASSERT macros need a function returning void, so this one only records the failure. The
    // caller then gets an empty string and has to deal with it, as matchesGoldenFiles does.
    EXPECT_TRUE(in.good()) << "cannot open " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The one-digit fields show the padding: the report prints 07.03.2024 09:05:03.
const localTime fixedTime{2024, 3, 7, 9, 5, 3};

// A mid-range laptop, evaluated in the language that is active when this is called.
HardwareResult laptop() {
    // Designated initializers must follow the order in which HardwareResult declares its fields,
    // so a new one has to go in at its declared place. The free disk space divides to exactly
    // 35.5, the figure the German storage line is checked against.
    HardwareResult r{.OSName = "Microsoft Windows 11 Home",
                     .OSVersion = "10.0.22631 (Build 22631)",
                     .Architecture = "64-bit",
                     .CPUName = "AMD Ryzen 7 7840HS w/ Radeon 780M Graphics",
                     .Cores = 8,
                     .Threads = 16,
                     .MaxClockMHz = 3801,
                     .RAMGB = 15982592.0 / 1048576,
                     .FreeRAMGB = 7964512.0 / 1048576,
                     .GPUName = "AMD Radeon 780M Graphics",
                     .GPUVendor = "AMD",
                     .GPUDriver = "31.0.24002.92",
                     .VRAMGB = 0.5,
                     .CUDA = false,
                     .NPU = true,
                     .DirectX12 = true,
                     .DirectML = true,
                     .SSE42 = true,
                     .AVX = true,
                     .AVX2 = true,
                     .FreeDiskGB = 38117834752.0 / 1073741824,
                     .DiskSizeGB = 510770802688.0 / 1073741824,
                     .CPUGOps = 48.375,
                     .MemoryGBps = 17.625,
                     .DiskWriteMBps = 1843.4,
                     .DiskReadMBps = 2511.6,
                     // The integrated graphics' 0.5 GB keeps every use on the processor.
                     .CPUVectorGFLOPS = 600,
                     .CPUVectorPath = "AVX2+FMA",
                     .GPUComputeGFLOPS = 4300,
                     .D3D12FeatureLevel = "12_1",
                     .DirectMLDevice = true,
                     .DirectMLGemmGFLOPS = 1650.4,
                     .DirectMLConvGFLOPS = 1210.6,
                     .DirectMLHalfGemmGFLOPS = 3120.5,
                     .DirectMLHalfConvGFLOPS = 2290.2,
                     .DirectMLVerified = true};
    // The cards are made from the record as evaluateResult leaves it, so these two calls keep this
    // order. Tests that change a field afterwards don't evaluate again: the evaluation and the
    // cards still belong to the unchanged laptop.
    evaluateResult(r);
    r.Cards = resultCards(r);
    return r;
}

// Splits at CR LF and drops it. "a\r\n\r\nb\r\n" gives "a", "" and "b": start moves 0, 3, 5, 8 and
// ends at the text's size. Text after the last CR LF isn't returned but fails the check below; an
// empty text gives no lines.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the last line has no CR LF";
    return lines;
}

// Every line ends with CR LF, there is no other CR or LF, and no byte-order mark.
void expectLineEnds(const std::string& report) {
    // Without two bytes the subtraction below would wrap around, size() being unsigned.
    ASSERT_GE(report.size(), 2u);
    // rfind with position 0 can match only at the very start, so this looks for the mark there and
    // nowhere else.
    EXPECT_NE(report.rfind("\xEF\xBB\xBF", 0), 0u);
    EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
    for (size_t i = 0; i < report.size(); ++i) {
        if (report[i] == '\r') {
            // For a CR in the last byte, i + 1 equals size(), where std::string yields a null
            // character; that counts as a lone CR.
            EXPECT_EQ(report[i + 1], '\n') << "lone CR at " << i;
        }
        if (report[i] == '\n') {
            EXPECT_TRUE(i > 0 && report[i - 1] == '\r') << "lone LF at " << i;
        }
    }
}

// How many lines the section "what would help" moved the performance tests down: it stands
// before them where a use is not suitable, and its length depends on the uses.
size_t benchmarksShift(const std::vector<std::string>& lines) {
    const auto heading = std::find(lines.begin(), lines.end(), tr("benchmarks"));
    EXPECT_NE(heading, lines.end());
    // Index 28 is where the heading stands when the section is absent, which gives a shift of 0;
    // found at 36, the shift is 8. The search compares whole lines with the translated heading, so
    // the language the report was built in must still be active.
    return size_t(heading - lines.begin()) - 28;
}

// The label lines by index, and their labels with colon in the active language; the performance
// tests' lines `shift` lines further down.
std::vector<std::pair<size_t, std::string>> labelLines(size_t shift) {
    // Indexes count from 0, so index 2 is the report's third line. The use names are the same in
    // both languages and don't go through tr. They appear twice, first in the summary and then
    // from 19 on, where every second line holds a limit and has no label.
    return {{2, tr("report_created")},
            {3, tr("report_version")},
            {4, tr("report_result")},
            {6, tr("os")},
            {7, tr("cpu")},
            {8, tr("ram")},
            {9, tr("gpu")},
            {10, tr("acceleration")},
            {11, tr("storage")},
            {12, "Vocal Extraction"},
            {13, "MIDI Extraction"},
            {14, "Voice Clone"},
            {15, tr("maximum_quality")},
            {19, "Vocal Extraction"},
            {21, "MIDI Extraction"},
            {23, "Voice Clone"},
            {25, tr("maximum_quality")},
            {30 + shift, tr("cpu_benchmark")},
            {31 + shift, tr("memory_benchmark")},
            {32 + shift, tr("disk_benchmark")},
            {33 + shift, tr("cpu_vector_benchmark")},
            {34 + shift, tr("gpu_compute_benchmark")},
            {35 + shift, tr("directml_benchmark")}};
}

// Each value starts in character column 30: the label and colon, blanks up to 28 characters,
// one more blank. A longer label would push its value on, one blank after the colon.
void expectValueColumn(const std::vector<std::string>& lines) {
    // The ASSERTs in this loop leave only this helper; the calling test goes on with its next
    // check.
    for (const auto& [index, label] : labelLines(benchmarksShift(lines))) {
        SCOPED_TRACE(label);
        ASSERT_LT(index, lines.size());
        // Columns are characters, not bytes, so both sides are decoded first: "ä" is one character
        // but two bytes in UTF-8.
        const std::vector<char32_t> line = decodeUtf8(lines[index]);
        const std::vector<char32_t> expectedLabel = decodeUtf8(label + ":");
        // Index 29 is character column 30. "Erstellt:" has 9 characters and stays at 29, while a
        // label of 30 characters with its colon would move the value to 31.
        const size_t valueAt = std::max<size_t>(29, expectedLabel.size() + 1);
        // Also covers the reads below, since the label is shorter than valueAt.
        ASSERT_GT(line.size(), valueAt);
        EXPECT_TRUE(std::equal(expectedLabel.begin(), expectedLabel.end(), line.begin()));
        for (size_t i = expectedLabel.size(); i < valueAt; ++i)
            EXPECT_EQ(line[i], U' ') << "column " << i + 1;
        // A blank here would mean the value starts too far to the right.
        EXPECT_NE(line[valueAt], U' ');
    }
}

struct languageCase {
    bool german;
    const char* golden;
};
// The file name doubles as the trace text that tells which language failed.
const languageCase languages[] = {{false, "report_en.txt"}, {true, "report_de.txt"}};

TEST(buildReport, matchesGoldenFiles) {
    for (const languageCase& language : languages) {
        SCOPED_TRACE(language.golden);
        // Has to come before laptop(): the evaluation writes its texts in the active language, and
        // tr in the checks must answer in the same one.
        const languageScope scope(language.german);
        const std::string report = buildReportAt(laptop(), fixedTime);
        const std::string golden = readFile(goldenPath(language.golden));
        // Ends the test when the golden file couldn't be read, instead of reporting every line as
        // different.
        ASSERT_FALSE(golden.empty());
        EXPECT_EQ(report, golden);
        // Line by line as well, so a difference is easy to read.
        const std::vector<std::string> actualLines = splitLines(report);
        const std::vector<std::string> goldenLines = splitLines(golden);
        // Stops at the shorter text so that neither vector is read past its end; the count below
        // reports lines that are missing or extra.
        for (size_t i = 0; i < std::min(actualLines.size(), goldenLines.size()); ++i)
            EXPECT_EQ(actualLines[i], goldenLines[i]) << "line " << i + 1;
        EXPECT_EQ(actualLines.size(), goldenLines.size());
    }
}

TEST(buildReport, lineEndsAndValueColumn) {
    for (const languageCase& language : languages) {
        SCOPED_TRACE(language.golden);
        const languageScope scope(language.german);
        const std::string report = buildReportAt(laptop(), fixedTime);
        expectLineEnds(report);
        const std::vector<std::string> lines = splitLines(report);
        expectValueColumn(lines);
        // Rules of 72 characters: a double one under the title, single ones under the section
        // headings. Index 29 needs no shift, because whichever section comes first there has its
        // heading at 28.
        EXPECT_EQ(lines[1], std::string(72, '='));
        EXPECT_EQ(lines[18], std::string(72, '-'));
        EXPECT_EQ(lines[29], std::string(72, '-'));
        EXPECT_EQ(lines[38 + benchmarksShift(lines)], std::string(72, '-'));
        // Each limit stands under its use's value, in the value column.
        for (size_t i : {20, 22, 24, 26}) {
            EXPECT_EQ(lines[i].substr(0, 29), std::string(29, ' '));
            // Only the first byte of the translated text is compared, enough to show that the
            // limit starts in the value column whatever it says.
            EXPECT_EQ(lines[i].substr(29, 1), tr("limit_line").substr(0, 1));
        }
    }
}

TEST(buildReport, germanLabelWithUmlautIsPaddedByCharacters) {
    const languageScope german(true);
    const std::vector<std::string> lines = splitLines(buildReportAt(laptop(), fixedTime));
    // "Datenträger:" has 12 characters in 13 bytes: 16 filling blanks and the separating one.
    EXPECT_EQ(lines[11], "Datenträger:" + std::string(17, ' ') + "35.5 GB frei");
    // In each of these lines label, colon and blanks add up to 29 characters: 9 and 20 here, 16
    // and 13 for the version. "Maximale Qualitätsstufe:" has 24 characters in 25 bytes, so 5
    // blanks follow; padding by bytes would give 4.
    EXPECT_EQ(lines[2], "Erstellt:" + std::string(20, ' ') + "07.03.2024 09:05:03");
    EXPECT_EQ(lines[3], "Programmversion:" + std::string(13, ' ') + programVersion);
    EXPECT_EQ(lines[15], "Maximale Qualitätsstufe:" + std::string(5, ' ') + "nicht empfohlen");
}

TEST(buildReport, noNotesUnknownVideoMemoryAndNoFlags) {
    const struct {
        bool german;
        const char* noNotes;
    } cases[] = {{false, "- No critical limitation detected."}, {true, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.german ? "German" : "English");
        const languageScope scope(c.german);
        HardwareResult r = laptop();
        // Cleared after laptop() has evaluated the record, so buildReportAt meets an empty list
        // and must put its own single note in place of the missing ones.
        r.Recommendations.clear();
        // Zero video memory is printed as the word for unknown, not as 0 GB.
        r.VRAMGB = 0;
        r.CUDA = r.NPU = r.DirectML = r.DirectX12 = r.AVX = r.AVX2 = false;
        const std::string report = buildReportAt(r, fixedTime);
        expectLineEnds(report);
        const std::vector<std::string> lines = splitLines(report);
        const size_t shift = benchmarksShift(lines);
        // One line fewer than the 44 of the laptop with its own notes, as checked in the
        // throughput tests.
        ASSERT_EQ(lines.size(), 43u + shift);
        expectValueColumn(lines);
        // substr counts bytes, so 29 finds the value only where the label is plain ASCII; the
        // German storage label with its umlaut would need 30.
        EXPECT_EQ(lines[9].substr(29), "AMD Radeon 780M Graphics · " + tr("unknown") + " · 31.0.24002.92");
        EXPECT_EQ(lines[10].substr(29),
                  "CUDA=false, NPU=false, DirectML=false, DirectX12=false, AVX=false, AVX2=false");
        EXPECT_EQ(lines[37 + shift], tr("recommendations"));
        // The English sentence is spelled out and so pins the wording; for German the catalogue's
        // text is taken.
        EXPECT_EQ(lines[39 + shift], c.noNotes ? std::string(c.noNotes) : "- " + tr("no_critical_notes"));
        EXPECT_EQ(lines[40 + shift], "");
        EXPECT_EQ(lines[41 + shift], tr("privacy_report"));
    }
}

// The AI throughput lines: the figures, or why the graphics card has none, or "Not checked" for
// a record that was never measured; the same forms in both languages.
TEST(buildReport, aiThroughputLines) {
    // Halves are rounded up: 95.5 gives 96, 12.5 gives 13 and 2.5 gives 3, where printf's rounding
    // to even would print 12 and 2. A measured figure above zero never shows as 0, so 0.3 becomes
    // 1. For the processor a filled path marks a measurement, which is why 0 with "AVX2+FMA"
    // prints as a figure and 0 without a path as not checked.
    const struct {
        const char* name;
        double cpuGflops;
        const char* cpuPath;
        double gpuGflops;
        const char* featureLevel;
        const char* gpuError;
        const char* cpuLine; // null: tr("not_checked")
        const char* gpuLine;
    } rows[] = {
        {"measured", 95.5, "SSE2", 38.49, "11_0", "", "96 GFLOPS (SSE2)",
         "38 GFLOPS · Direct3D 12 feature level 11_0"},
        {"no usable device", 1843.2, "AVX", 0, "", "GPU test failed", "1843 GFLOPS (AVX)", "GPU test failed"},
        {"a figure and a reason: the reason wins", 12, "AVX2+FMA", 500, "12_1", "GPU test failed",
         "12 GFLOPS (AVX2+FMA)", "GPU test failed"},
        {"halves go up, as the estimate takes them", 12.5, "AVX", 2.5, "11_0", "", "13 GFLOPS (AVX)",
         "3 GFLOPS · Direct3D 12 feature level 11_0"},
        {"a measured fraction is at least 1", 0.3, "SSE2", 0.2, "11_0", "", "1 GFLOPS (SSE2)",
         "1 GFLOPS · Direct3D 12 feature level 11_0"},
        {"a verified nothing", 0, "AVX2+FMA", 0, "", "", "0 GFLOPS (AVX2+FMA)", nullptr},
        {"never measured", 0, "", 0, "", "", nullptr, nullptr},
    };
    for (bool german : {false, true}) {
        const languageScope scope(german);
        for (const auto& c : rows) {
            SCOPED_TRACE(std::string(c.name) + (german ? ", German" : ", English"));
            // A fresh record per row, so nothing carries over from the row before.
            HardwareResult r = laptop();
            r.CPUVectorGFLOPS = c.cpuGflops;
            r.CPUVectorPath = c.cpuPath;
            r.GPUComputeGFLOPS = c.gpuGflops;
            r.D3D12FeatureLevel = c.featureLevel;
            r.GPUTestError = c.gpuError;
            const std::vector<std::string> lines = splitLines(buildReportAt(r, fixedTime));
            const size_t shift = benchmarksShift(lines);
            // The number of lines is the same for all rows: a missing figure changes a line's text
            // but doesn't remove the line.
            ASSERT_EQ(lines.size(), 44u + shift);
            expectValueColumn(lines);
            // Cuts after the first colon and blank, the ones behind the label; trimSpace then
            // removes the filling blanks. Unlike a fixed byte offset this also holds for labels
            // with umlauts.
            const auto valueOf = [](const std::string& line) { return line.substr(line.find(": ") + 2); };
            EXPECT_EQ(trimSpace(valueOf(lines[33 + shift])), c.cpuLine ? c.cpuLine : tr("not_checked"));
            EXPECT_EQ(trimSpace(valueOf(lines[34 + shift])), c.gpuLine ? c.gpuLine : tr("not_checked"));
        }
    }
}

// DirectML's line: the verified figures, rounded as every figure is, half precision where it was
// measured, or the reason there are none.
TEST(buildReport, directMLInferenceLine) {
    // Must outlive the rows, which keep pointers into it through c_str().
    const std::string wrong =
        "wrong results in single precision: matrix multiply: row 0, column 0 is 0 instead of 3";
    // The single precision figures come from laptop(): 1650.4 is printed as 1650 and 1210.6 as
    // 1211. Half precision of 0 drops that part of the line.
    const struct {
        const char* name;
        bool verified;
        double halfGemm, halfConv;
        std::string error;
        const char* english; // null: tr("not_checked")
        const char* german;
    } rows[] = {
        {"both precisions", true, 3120.5, 2290.2, "",
         "matrix 1650 · convolution 1211 GFLOPS · half precision 3121 / 2290",
         "Matrix 1650 · Faltung 1211 GFLOPS · halbe Genauigkeit 3121 / 2290"},
        {"single precision only", true, 0, 0, "", "matrix 1650 · convolution 1211 GFLOPS",
         "Matrix 1650 · Faltung 1211 GFLOPS"},
        {"wrong results", false, 0, 0, wrong, wrong.c_str(), wrong.c_str()},
        {"never measured", false, 0, 0, "", nullptr, nullptr},
    };
    for (bool german : {false, true}) {
        const languageScope scope(german);
        for (const auto& c : rows) {
            SCOPED_TRACE(std::string(c.name) + (german ? ", German" : ", English"));
            HardwareResult r = laptop();
            // The single precision figures stay in the record even when this is false. The last
            // two rows therefore show that unverified figures are not printed: the reason takes
            // their place, or "not checked" if there is none.
            r.DirectMLVerified = c.verified;
            r.DirectMLHalfGemmGFLOPS = c.halfGemm;
            r.DirectMLHalfConvGFLOPS = c.halfConv;
            r.DirectMLError = c.error;
            const std::vector<std::string> lines = splitLines(buildReportAt(r, fixedTime));
            const char* expected = german ? c.german : c.english;
            // Compares the whole line, label and padding included, not just the value.
            EXPECT_EQ(lines[35 + benchmarksShift(lines)],
                      format("%-28s %s", {tr("directml_benchmark") + ":",
                                          expected ? std::string(expected) : tr("not_checked")}));
        }
    }
}

// Other programs took more than a fifth of the processor test: a line under the processor's
// throughput says so; up to a fifth, nothing changes.
TEST(buildReport, busyProcessorNote) {
    for (bool german : {false, true}) {
        const languageScope scope(german);
        HardwareResult r = laptop();
        // Exactly a fifth is still quiet: the report must equal the one for a share of 0, byte for
        // byte.
        r.CPUBusyShare = 0.20;
        const std::string quiet = buildReportAt(r, fixedTime);
        r.CPUBusyShare = 0.0;
        EXPECT_EQ(buildReportAt(r, fixedTime), quiet);
        // Above the limit; the share is printed as a rounded percentage, 0.346 as 35 %.
        r.CPUBusyShare = 0.346;
        const std::vector<std::string> lines = splitLines(buildReportAt(r, fixedTime));
        const size_t shift = benchmarksShift(lines);
        // The laptop's usual 44 lines and the note.
        ASSERT_EQ(lines.size(), 45u + shift);
        EXPECT_EQ(lines[34 + shift],
                  std::string(29, ' ') +
                      (german ? "Andere Programme nutzten bei der Prüfung etwa 35 % des Prozessors; die "
                                "Schätzungen gelten für einen sonst freien PC."
                              : "Other programs used about 35 % of the processor during the check; the "
                                "estimates assume the PC is otherwise idle."));
        // The note takes the graphics card's usual place and moves the lines below it down by one.
        // labelLines doesn't know about that, so expectValueColumn can't be used on this report.
        EXPECT_EQ(lines[35 + shift].rfind(tr("gpu_compute_benchmark") + ":", 0), 0u);
    }
}

TEST(buildReport, namesAreWrittenInFull) {
    const languageScope english(false);
    HardwareResult r = laptop();
    // Changed after the cards were made, so the long names can reach the report only from these
    // fields, not from r.Cards.
    r.GPUName = "A graphics adapter whose name is much longer than any card would show";
    r.OSName = "Microsoft Windows 11 Pro for Workstations Insider Preview";
    const std::vector<std::string> lines = splitLines(buildReportAt(r, fixedTime));
    EXPECT_EQ(lines[9].substr(29), r.GPUName + " · 0.5 GB VRAM · 31.0.24002.92");
    EXPECT_EQ(lines[6].substr(29), r.OSName + " · 64-bit · 10.0.22631 (Build 22631)");
}

TEST(buildReport, creationTime) {
    const struct {
        localTime time;
        const char* text;
    } cases[] = {
        {{2024, 3, 7, 9, 5, 3}, "07.03.2024 09:05:03"},
        {{2025, 12, 31, 23, 59, 59}, "31.12.2025 23:59:59"},
        {{2026, 1, 1, 0, 0, 0}, "01.01.2026 00:00:00"},
    };
    // The expected label "Created:" is English; with its 8 characters it needs 21 blanks to reach
    // the value column.
    const languageScope english(false);
    const HardwareResult r = laptop();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(splitLines(buildReportAt(r, c.time))[2], "Created:" + std::string(21, ' ') + c.text);
    }
    // buildReport takes the local clock: its text equals one built at a time read just before or after.
    const std::string before = buildReportAt(r, currentLocalTime());
    // The time has a resolution of one second, so the clock may move on once among the three
    // calls: with before at 09:05:03 and now at 09:05:04, after normally matches.
    const std::string now = buildReport(r);
    const std::string after = buildReportAt(r, currentLocalTime());
    EXPECT_TRUE(now == before || now == after);
    const localTime t = currentLocalTime();
    // The year is the full number and months count from 1, unlike the fields of the C library's
    // tm. Second 60 is allowed for a leap second.
    EXPECT_GE(t.year, 2024);
    EXPECT_TRUE(t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31);
    EXPECT_TRUE(t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
                t.second <= 60);
}

} // namespace
