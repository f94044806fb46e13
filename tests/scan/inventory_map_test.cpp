// Mapping of a decoded inventory document onto a new hardware record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "evaluation/evaluate.h"
#include "scan/inventory_document.h"
#include "text/catalogue.h"

namespace {

// Checks how mapInventory turns a psInfo into a HardwareResult: which texts are tidied, how
// doubles become counts and gigabytes, and which fields stay at their defaults. Most tests fill a
// psInfo by hand; the one for installed memory starts from JSON so that absent, null and oddly
// spelled members pass through decodeInventory first. Another test hands the mapped record on to
// evaluateResult to see the effect on the recommendations. The two constants here supply the
// special values for the numeric tables.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Names and raw values part ways here: in OSName and CPUName a run of white space, tabs and line
// breaks included, shrinks to one space and the ends are trimmed, while Architecture keeps its
// outer spaces.
TEST(mapInventory, textFields) {
    psInfo doc;
    doc.OS.Caption = "  Microsoft   Windows 11 Pro ";
    doc.OS.Version = "10.0.22631";
    doc.OS.BuildNumber = "22631";
    doc.OS.OSArchitecture = " 64-bit ";
    doc.CPU.Name = "Intel(R) Core(TM)\ti7-12700H\r\n";
    const HardwareResult r = mapInventory(doc);
    EXPECT_EQ(r.OSName, "Microsoft Windows 11 Pro");
    EXPECT_EQ(r.OSVersion, "10.0.22631 (Build 22631)");
    EXPECT_EQ(r.Architecture, " 64-bit "); // taken as reported
    EXPECT_EQ(r.CPUName, "Intel(R) Core(TM) i7-12700H");
}

// The text is built as Version, " (Build ", BuildNumber and ")", even when parts are empty. That
// is why " 10.0 " yields two spaces before the bracket: its own and the one from the fixed part.
TEST(mapInventory, versionPartsAreTakenWithoutTrimming) {
    psInfo doc;
    EXPECT_EQ(mapInventory(doc).OSVersion, " (Build )");
    doc.OS.Version = " 10.0 ";
    doc.OS.BuildNumber = "";
    EXPECT_EQ(mapInventory(doc).OSVersion, " 10.0  (Build )");
}

// Converting a NaN or an out-of-range double to int64_t is undefined in C++, so the mapping has to
// sort these out before the cast: NaN gives 0 and values too large either way give the nearest
// limit. Negative counts are kept, so -5.9 becomes -5 and not 0.
TEST(mapInventory, countsTruncateTowardZero) {
    const struct {
        double value;
        int64_t expected;
    } cases[] = {
        {0, 0},
        {5.9, 5},
        {-5.9, -5},
        {16, 16},
        {4999.999, 4999},
        {nan, 0},
        {inf, std::numeric_limits<int64_t>::max()},
        {1e300, std::numeric_limits<int64_t>::max()},
        {-1e300, std::numeric_limits<int64_t>::min()},
        {9223372036854775807.0, std::numeric_limits<int64_t>::max()}, // rounds up to 2^63
        {-9223372036854775808.0, std::numeric_limits<int64_t>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        psInfo doc;
        doc.CPU.Cores = c.value;
        doc.CPU.Threads = c.value;
        doc.CPU.MaxClockMHz = c.value;
        const HardwareResult r = mapInventory(doc);
        EXPECT_EQ(r.Cores, c.expected);
        EXPECT_EQ(r.Threads, c.expected);
        EXPECT_EQ(r.MaxClockMHz, c.expected);
    }
}

// Memory is divided by 1048576 and disk space by 1073741824, so 1073741824 means 1024 GB of memory
// but 1 GB of disk. Negative sizes and NaN become 0, unlike negative counts. Both divisors are
// powers of two, which keeps the quotients exact and allows EXPECT_EQ on doubles.
TEST(mapInventory, memoryAndDiskSizes) {
    // The same raw number in all four fields: memory counts KiB, the disk counts bytes.
    const struct {
        double raw;
        double memoryGB;
        double diskGB;
    } cases[] = {
        {16252928, 15.5, 16252928.0 / 1073741824},
        {1073741824, 1024, 1},
        {536870912000, 512000, 500},
        {1, 1.0 / 1048576, 1.0 / 1073741824},
        {0, 0, 0},
        {-1048576, 0, 0},
        {nan, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        // InstalledMemory stays at its default 0, so RAMGB falls back to the visible amount and
        // can share one expected value with FreeRAMGB.
        psInfo doc;
        doc.OS.TotalVisibleMemorySize = c.raw;
        doc.OS.FreePhysicalMemory = c.raw;
        doc.Disk.FreeSpace = c.raw;
        doc.Disk.Size = c.raw;
        const HardwareResult r = mapInventory(doc);
        EXPECT_EQ(r.RAMGB, c.memoryGB);
        EXPECT_EQ(r.FreeRAMGB, c.memoryGB);
        EXPECT_EQ(r.FreeDiskGB, c.diskGB);
        EXPECT_EQ(r.DiskSizeGB, c.diskGB);
    }
}

// Memory documents as Windows writes them: visible KiB in the OS object, the installed bytes
// as the document's own member. Settings says "Installed RAM 8.00 GB (7.84 GB usable)"; the
// thresholds of 8, 16 and 32 GB mean the first number.
TEST(mapInventory, installedMemoryCountsBetweenVisibleAndTwiceVisible) {
    // The installed amount is used when it lies from the visible amount up to twice that, both
    // ends included; otherwise the visible amount stands. With 4194304 KiB (4 GB) visible,
    // 8589934592 bytes are exactly twice and give 8, and one byte more falls back to 4. With
    // nothing visible the upper bound is 0, so the result is 0.
    const struct {
        const char* name;
        const char* installed; // the InstalledMemory member as JSON, or null for none
        double visibleKiB;
        double ramGB;
    } cases[] = {
        {"7.84 of 8 GB usable", R"("InstalledMemory":8589934592)", 8220836, 8},
        {"15.7 of 16 GB usable", R"("InstalledMemory":17179869184)", 16462643, 16},
        {"5.85 of 8 GB usable (an APU)", R"("InstalledMemory":8589934592)", 6134170, 8},
        {"the key in other letter case", R"("installedmemory":17179869184)", 16462643, 16},
        {"exactly twice the visible amount", R"("InstalledMemory":8589934592)", 4194304, 8},
        {"just above twice the visible amount", R"("InstalledMemory":8589934593)", 4194304, 4},
        {"a virtual machine's 16 TB", R"("InstalledMemory":17592186044416)", 27262976, 26},
        {"installed below visible", R"("InstalledMemory":8589934591)", 8388608, 8},
        {"a virtual machine's 1 GB of 26 visible", R"("InstalledMemory":1073741824)", 27262976, 26},
        {"absent", nullptr, 8220836, 8220836 / 1048576.0},
        {"null (the memory query failed)", R"("InstalledMemory":null)", 8220836, 8220836 / 1048576.0},
        {"zero", R"("InstalledMemory":0)", 8220836, 8220836 / 1048576.0},
        {"negative", R"("InstalledMemory":-8589934592)", 8220836, 8220836 / 1048576.0},
        {"no visible amount", R"("InstalledMemory":8589934592)", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cast makes std::to_string print a whole number. The brace at the end closes the OS
        // object, so that InstalledMemory is added beside OS and not inside it.
        std::string json =
            R"({"OS":{"TotalVisibleMemorySize":)" + std::to_string(int64_t(c.visibleKiB)) + "}";
        if (c.installed) json += std::string(",") + c.installed;
        json += "}";
        const decodeOutcome outcome = decodeInventory(json);
        ASSERT_TRUE(outcome.ok) << outcome.reason;
        const HardwareResult r = mapInventory(outcome.document);
        EXPECT_EQ(r.RAMGB, c.ramGB);
        // VisibleRAMGB follows the visible amount in all rows, even where RAMGB takes the
        // installed one.
        EXPECT_EQ(r.VisibleRAMGB, c.visibleKiB / 1048576);
    }

    // A text in place of the number rejects the document, and the reason must name the member
    // concerned.
    const decodeOutcome text = decodeInventory(R"({"InstalledMemory":"8589934592"})");
    EXPECT_FALSE(text.ok);
    EXPECT_NE(text.reason.find("InstalledMemory"), std::string::npos) << text.reason;
}

// What the installed amount changes in the verdict: 7.84 GB visible is no longer "less than
// 8 GB", and 15.7 GB visible no longer asks for 16 GB.
TEST(mapInventory, installedMemoryDecidesTheMemoryNotes) {
    // The two notes exclude each other in these rows: below 8 GB only the first appears, from 8 to
    // below 16 GB only the second, and at 16 GB neither.
    const struct {
        const char* name;
        double visibleKiB;
        double installed;
        bool ram8Note, ram16Note;
    } cases[] = {
        {"8 GB installed", 8220836, 8589934592.0, false, true},
        {"16 GB installed", 16462643, 17179869184.0, false, false},
        {"7.84 GB and nothing installed known", 8220836, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        psInfo doc;
        doc.OS.Caption = "Microsoft Windows 11 Pro";
        doc.OS.OSArchitecture = "64-bit";
        doc.OS.TotalVisibleMemorySize = c.visibleKiB;
        doc.InstalledMemory = c.installed;
        doc.CPU.Threads = 12;
        HardwareResult r = mapInventory(doc);
        evaluateResult(r);
        // Recommendations hold finished texts, not keys, so the key goes through tr before the
        // search. This works as long as tr returns the same text here as it did during
        // evaluateResult.
        const auto has = [&](const char* key) {
            return std::find(r.Recommendations.begin(), r.Recommendations.end(), tr(key)) !=
                   r.Recommendations.end();
        };
        EXPECT_EQ(has("rec_ram8"), c.ram8Note);
        EXPECT_EQ(has("rec_ram16"), c.ram16Note);
    }
}

// NPU depends on the list being non-empty. An entry without name or status still sets it.
TEST(mapInventory, npuCountsEntriesNotTheirContent) {
    psInfo doc;
    EXPECT_FALSE(mapInventory(doc).NPU);
    doc.NPUs.resize(1); // an entry decoded from null
    EXPECT_TRUE(mapInventory(doc).NPU);
}

TEST(mapInventory, leavesEveryOtherFieldAtZero) {
    psInfo doc;
    doc.OS.Caption = "Microsoft Windows 11 Pro";
    // A filled GPU entry is supplied on purpose: the empty GPU name, vendor and VRAM below then
    // show that mapInventory does not carry adapter data over.
    doc.GPUs.push_back({"NVIDIA GeForce RTX 4070", 4293918720.0, "31.0.15.5222", "", "", "OK"});
    const HardwareResult r = mapInventory(doc);
    EXPECT_TRUE(r.GPUName.empty());
    EXPECT_TRUE(r.GPUVendor.empty());
    EXPECT_EQ(r.VRAMGB, 0);
    EXPECT_FALSE(r.CUDA || r.DirectX12 || r.DirectML || r.SSE42 || r.AVX || r.AVX2);
    EXPECT_EQ(r.CPUGOps + r.MemoryGBps + r.DiskWriteMBps + r.DiskReadMBps, 0);
    // Before evaluateResult has run, levelBad is merely the starting value and not a verdict.
    EXPECT_EQ(r.Level, levelBad);
    EXPECT_TRUE(r.Title.empty() && r.Summary.empty() && r.Cards.empty() && r.Recommendations.empty());
}

} // namespace
