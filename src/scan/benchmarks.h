// The three short performance tests of a hardware check: processor, memory copy, disk. Each
// reads the clock itself and never reports an error; a test that cannot run yields 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- Processor -------------------------------------------------------------------------------

inline constexpr std::int64_t cpuWindowNs = 850'000'000;
inline constexpr std::int64_t cpuIterationsPerPass = 50'000;
inline constexpr std::int64_t cpuOperationsPerPass = 4 * cpuIterationsPerPass;
inline constexpr int cpuMaxWorkers = 32;

// Billions of floating-point operations per second, from one worker per logical processor of
// the process (1 to 32) iterating a dependent chain for 850 ms. Blocks for about 850 ms.
double cpuBenchmark();

// Worker count for this many logical processors: at least 1, at most 32.
int cpuWorkerCount(int logicalProcessors);
// The value worker k starts its chain from.
double cpuWorkerStart(int worker);
// x after the given number of passes of the chain, each pass 50,000 iterations of
// x = ((x * (1 + 2^-23)) + 2.384185791e-7) / 1.00000001 + 1e-8, rounded after every operation.
double runCpuPasses(double x, std::int64_t passes);
// The result for an operation total counted over the 850 ms window.
double cpuGops(std::uint64_t operations);

// ---- Memory ----------------------------------------------------------------------------------

inline constexpr size_t memoryBufferBytes = 64u << 20;
inline constexpr int memoryTimedCopies = 8;

// GB (2^30 bytes) per second copied between two 64 MiB buffers, over 8 copies; 0 when the test
// cannot run (no memory, or any other fault).
double memoryBenchmark();

// The memory test's protocol with any copy routine: fresh zero-filled 64 MiB buffers, one
// untimed copy, then 8 timed ones; GB/s. Throws std::bad_alloc when memory runs short.
double measureMemoryCopy(void (*copy)(void* destination, const void* source, size_t size));

// The result for 8 copies of 64 MiB taking this long; 0 when seconds is not above 0.
double memoryGbps(double seconds);

// ---- Disk ------------------------------------------------------------------------------------

inline constexpr size_t diskChunkBytes = 1u << 20;
inline constexpr std::int64_t diskVolumeBytes = 64 << 20;

struct diskRates {
    double WriteMBps = 0;
    double ReadMBps = 0;
};

// What one disk test moved and how long it took.
struct diskMeasurement {
    std::int64_t Written = 0;
    std::int64_t Read = 0;
    double WriteSeconds = 0;
    double ReadSeconds = 0;
};

// MB (2^20 bytes) per second written and read back through a 64 MiB temporary file in the
// user's temporary directory; (0, 0) when the file cannot be created, a read rate of 0 when it
// cannot be opened again. The file is removed on every way out.
diskRates diskBenchmark();

// Writes 64 MiB to the file at path (created or truncated), flushes it to the device, reads it
// back, and removes it on every way out, also when creating it fails; on Windows the system
// removes it also when the process is killed during the test. A write error ends the
// writing, a read error or the end of the file the reading, each with the bytes moved before.
diskMeasurement measureDisk(const std::string& path);

// Ends every disk test of this process for good, at shut-down while a check may still run:
// removes the file, and no disk test creates or reopens one afterwards. A file still open is
// removed when its last handle closes, which the end of the process does.
void abandonDiskTests();

// Where the disk test puts its file: "tnp-hwtest-<process id>.tmp" in the temporary directory.
std::string diskTestPath();
// The 1 MiB block the disk test writes: byte i holds (i * 31) mod 256.
std::vector<unsigned char> diskChunk();

// bytes / seconds / 2^20; 0 when seconds is not above 0.
double mbps(std::int64_t bytes, double seconds);
