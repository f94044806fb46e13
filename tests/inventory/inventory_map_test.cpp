// Mapping of a decoded inventory document onto a new hardware record.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "scan/inventory_document.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The caption and the processor name have their ends trimmed and each inner run of white space,
// tabs included, turned into one blank. The architecture with its blanks kept shows that this
// isn't applied to every text.
TEST(MapInventory, TextFields) {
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

TEST(MapInventory, VersionPartsAreTakenWithoutTrimming) {
    psInfo doc;
    // With both parts empty the fixed text around them remains, including the blank in front of
    // the bracket.
    EXPECT_EQ(mapInventory(doc).OSVersion, " (Build )");
    doc.OS.Version = " 10.0 ";
    doc.OS.BuildNumber = "";
    // One of the two blanks before the bracket belongs to the version, the other to the fixed
    // text.
    EXPECT_EQ(mapInventory(doc).OSVersion, " 10.0  (Build )");
}

// In C++ converting a double that doesn't fit the integer type is undefined, so the mapping has to
// deal with such values itself. The table sets the results: NaN becomes 0, values that are too
// large or too small become the nearest limit, and the rest lose their fraction, so -5.9 gives -5
// and not -6.
TEST(MapInventory, CountsTruncateTowardZero) {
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
        // Adds the value of the row to a failure message, since all rows share the same
        // expectations.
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

TEST(MapInventory, MemoryAndDiskSizes) {
    // The same raw number in all four fields: memory counts KiB, the disk counts bytes.
    const struct {
        // Memory in KiB is divided by 1048576 and the disk's bytes by 1073741824, so 536870912000
        // is 512000 GB of memory but 500 GB of disk. Negative numbers and NaN become 0.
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
        psInfo doc;
        doc.OS.TotalVisibleMemorySize = c.raw;
        doc.OS.FreePhysicalMemory = c.raw;
        doc.Disk.FreeSpace = c.raw;
        doc.Disk.Size = c.raw;
        const HardwareResult r = mapInventory(doc);
        // Exact comparison works because both divisors are powers of two, so dividing these values
        // causes no rounding. InstalledMemory isn't set here, so RAMGB follows the visible memory.
        EXPECT_EQ(r.RAMGB, c.memoryGB);
        EXPECT_EQ(r.FreeRAMGB, c.memoryGB);
        EXPECT_EQ(r.FreeDiskGB, c.diskGB);
        EXPECT_EQ(r.DiskSizeGB, c.diskGB);
    }
}

TEST(MapInventory, NPUCountsEntriesNotTheirContent) {
    psInfo doc;
    EXPECT_FALSE(mapInventory(doc).NPU);
    // The entry has neither a name nor a status, and it still counts.
    doc.NPUs.resize(1); // an entry decoded from null
    EXPECT_TRUE(mapInventory(doc).NPU);
}

TEST(MapInventory, LeavesEveryOtherFieldAtZero) {
    psInfo doc;
    doc.OS.Caption = "Microsoft Windows 11 Pro";
    // An adapter is in the document on purpose: mapInventory must not copy it, since filling in
    // the adapter fields is left to chooseGPU.
    doc.GPUs.push_back({"NVIDIA GeForce RTX 4070", 4293918720.0, "31.0.15.5222", "", "", "OK"});
    const HardwareResult r = mapInventory(doc);
    EXPECT_TRUE(r.GPUName.empty());
    EXPECT_TRUE(r.GPUVendor.empty());
    EXPECT_EQ(r.VRAMGB, 0);
    EXPECT_FALSE(r.CUDA || r.DirectX12 || r.DirectML || r.SSE42 || r.AVX || r.AVX2);
    EXPECT_EQ(r.CPUGOps + r.MemoryGBps + r.DiskWriteMBps + r.DiskReadMBps, 0);
    // levelBad is what a new record holds, so at this stage it is no verdict on the computer.
    EXPECT_EQ(r.Level, levelBad);
    EXPECT_TRUE(r.Title.empty() && r.Summary.empty() && r.Cards.empty() && r.Recommendations.empty());
}

} // namespace
