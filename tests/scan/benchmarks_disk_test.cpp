#include "platform/environment.h"
#include "platform/files.h"
#include "scan/benchmarks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// Points the temporary directory somewhere else for one test: TMPDIR is what POSIX systems
// read, TMP and TEMP what Windows reads.
class temporaryDirectoryScope {
  public:
    explicit temporaryDirectoryScope(const std::string& directory) {
        for (const char* name : names) {
            saved_.push_back(readEnvironment(name));
            setEnvironment(name, directory);
        }
    }
    ~temporaryDirectoryScope() {
        for (size_t i = 0; i < std::size(names); ++i)
            setEnvironment(names[i], saved_[i]);
    }

  private:
    static constexpr const char* names[] = {"TMPDIR", "TMP", "TEMP"};
    std::vector<std::optional<std::string>> saved_;
};

TEST(diskBenchmark, rateIsMebibytesPerSecond) {
    struct row {
        std::int64_t bytes;
        double seconds;
        double expected;
    };
    const row rows[] = {
        {64 << 20, 0.5, 128.0}, {10 << 20, 2.0, 5.0}, {64 << 20, 0.0, 0.0},
        {64 << 20, -0.5, 0.0},  {0, 1.0, 0.0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.bytes << " bytes in " << r.seconds << " s");
        EXPECT_EQ(mbps(r.bytes, r.seconds), r.expected);
    }
}

TEST(diskBenchmark, chunkHoldsIndexTimes31) {
    const std::vector<unsigned char> chunk = diskChunk();
    ASSERT_EQ(chunk.size(), 1u << 20);
    const unsigned char first[] = {0, 31, 62, 93, 124, 155, 186, 217};
    for (size_t i = 0; i < std::size(first); ++i)
        EXPECT_EQ(chunk[i], first[i]) << i;
    EXPECT_EQ(chunk[9], 23);  // 279 mod 256
    EXPECT_EQ(chunk[256], 0); // the pattern repeats every 256 bytes
    EXPECT_EQ(chunk.back(), static_cast<unsigned char>(((1u << 20) - 1) * 31 % 256));
}

TEST(diskBenchmark, fileIsNamedForTheProcessInTheTemporaryDirectory) {
    EXPECT_EQ(diskTestPath(),
              joinPath(temporaryDirectory(), "tnp-hwtest-" + std::to_string(currentProcessId()) + ".tmp"));
}

TEST(diskBenchmark, writesAndReadsTheWholeVolumeAndLeavesNoFile) {
    const std::string path = diskTestPath();
    const diskMeasurement m = measureDisk(path);
    EXPECT_EQ(m.Written, 64 << 20);
    EXPECT_EQ(m.Read, 64 << 20);
    EXPECT_GT(m.WriteSeconds, 0);
    EXPECT_GT(m.ReadSeconds, 0);
    EXPECT_EQ(queryPath(path), pathKind::missing);

    const diskRates rates = diskBenchmark();
    EXPECT_GT(rates.WriteMBps, 0);
    EXPECT_GT(rates.ReadMBps, 0);
    EXPECT_EQ(queryPath(path), pathKind::missing);
}

TEST(diskBenchmark, unwritableTemporaryDirectoryGivesZeroAndNoFile) {
    const std::string missingDirectory =
        joinPath(temporaryDirectory(), "tnp-no-such-dir-" + std::to_string(currentProcessId()));
    ASSERT_EQ(queryPath(missingDirectory), pathKind::missing);
    const temporaryDirectoryScope scope(missingDirectory);
    ASSERT_EQ(temporaryDirectory(), missingDirectory);

    const diskRates rates = diskBenchmark();
    EXPECT_EQ(rates.WriteMBps, 0);
    EXPECT_EQ(rates.ReadMBps, 0);
    EXPECT_EQ(queryPath(missingDirectory), pathKind::missing);
}

TEST(diskBenchmark, leftoverFileIsReusedAndRemoved) {
    const std::string path = diskTestPath();
    ASSERT_EQ(writeWholeFile(path, std::string(3 << 20, 'x'), 0644), "");

    const diskMeasurement m = measureDisk(path);
    EXPECT_EQ(m.Written, 64 << 20);
    EXPECT_EQ(m.Read, 64 << 20);
    EXPECT_EQ(queryPath(path), pathKind::missing);
}

// Stands in for a disk that fills up: the file-size limit makes writes past it fail with
// EFBIG, as a full disk fails with ENOSPC. A limit inside a chunk makes the last write
// partial: its bytes are on the disk and are read back, but the failed write adds nothing.
TEST(diskBenchmark, fullDiskEndsWritingAndReadingAtWhatWasWritten) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no per-process file-size limit to stand in for a full disk";
#else
    struct row {
        rlim_t limit;
        std::int64_t written;
        std::int64_t read;
    };
    const row rows[] = {
        {10 << 20, 10 << 20, 10 << 20},
        {(10 << 20) + (512 << 10), 10 << 20, (10 << 20) + (512 << 10)},
    };
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Without this the limit kills the process instead of failing the write.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    const std::string path = diskTestPath();
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "limit " << r.limit);
        rlimit limited = saved;
        limited.rlim_cur = r.limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const diskMeasurement m = measureDisk(path);
        setrlimit(RLIMIT_FSIZE, &saved);

        EXPECT_EQ(m.Written, r.written);
        EXPECT_EQ(m.Read, r.read);
        EXPECT_GT(mbps(m.Written, m.WriteSeconds), 0);
        EXPECT_EQ(queryPath(path), pathKind::missing);
    }
    std::signal(SIGXFSZ, previousHandler);
#endif
}

} // namespace
