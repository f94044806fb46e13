#include "scan/benchmarks.h"

#include "platform/disk_file.h"
#include "platform/files.h"
#include "platform/processors.h"
#include "scan/memory_copy.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <latch>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

namespace {

using monotonic = std::chrono::steady_clock;

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(monotonic::now().time_since_epoch()).count();
}

double secondsSince(monotonic::time_point start) {
    return std::chrono::duration<double>(monotonic::now() - start).count();
}

} // namespace

// ---- Processor -------------------------------------------------------------------------------

namespace {

// Every worker of every run adds its final x here, so the chain's result is used and the
// compiler can neither drop nor shorten the loop. Nothing reads it.
std::atomic<std::uint64_t> cpuSink{0};

// Counts the completion counter down however the worker ends.
struct countDownOnExit {
    std::latch& done;
    ~countDownOnExit() { done.count_down(); }
};

void cpuWorker(double x, std::int64_t deadlineNs, std::atomic<std::uint64_t>& total, std::latch& done) {
    countDownOnExit finished{done};
    std::int64_t ops = 0;
    // The clock is read only between passes: the last pass may end after the deadline and
    // still counts in full.
    while (nowNs() < deadlineNs) {
        x = runCpuPasses(x, 1);
        ops += cpuOperationsPerPass;
    }
    total.fetch_add(static_cast<std::uint64_t>(ops));
    cpuSink.fetch_add(std::bit_cast<std::uint64_t>(x));
}

} // namespace

int cpuWorkerCount(int logicalProcessors) {
    return std::clamp(logicalProcessors, 1, cpuMaxWorkers);
}

double cpuWorkerStart(int worker) {
    return 1.0001 + static_cast<double>(worker);
}

double runCpuPasses(double x, std::int64_t passes) {
    // Each iteration depends on the one before, so nothing can run in parallel or be
    // vectorised; the build forbids contracting the multiply and add into one rounding.
    for (std::int64_t p = 0; p < passes; ++p) {
        for (std::int64_t i = 0; i < cpuIterationsPerPass; ++i) {
            x = x * 1.0000001192092896;
            x = x + 2.384185791e-7;
            x = x / 1.00000001;
            x = x + 1e-8;
        }
    }
    return x;
}

double cpuGops(std::uint64_t operations) {
    return static_cast<double>(operations) / 0.85 / 1e9;
}

double cpuBenchmark() {
    const int n = cpuWorkerCount(logicalProcessorCount());
    std::atomic<std::uint64_t> total{0};
    std::latch done(n);
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(n));

    // Fixed before the first worker starts, so their start-up falls inside the window.
    const std::int64_t deadlineNs = nowNs() + cpuWindowNs;
    for (int k = 0; k < n; ++k) {
        try {
            workers.emplace_back(cpuWorker, cpuWorkerStart(k), deadlineNs, std::ref(total), std::ref(done));
        } catch (...) {
            // The system refused another thread: the workers already running make the result.
            done.count_down(n - k);
            break;
        }
    }
    done.wait();
    for (std::thread& w : workers)
        w.join();
    return cpuGops(total.load());
}

// ---- Memory ----------------------------------------------------------------------------------

namespace {

struct alignedFree {
    void operator()(unsigned char* p) const { ::operator delete[](p, std::align_val_t{4096}); }
};
using pageBuffer = std::unique_ptr<unsigned char[], alignedFree>;

// Page-aligned and zero-filled, so every page is backed before any timing starts.
pageBuffer zeroedPages(size_t size) {
    pageBuffer buffer(static_cast<unsigned char*>(::operator new[](size, std::align_val_t{4096})));
    std::memset(buffer.get(), 0, size);
    return buffer;
}

} // namespace

double measureMemoryCopy(void (*copy)(void* destination, const void* source, size_t size)) {
    const pageBuffer source = zeroedPages(memoryBufferBytes);
    const pageBuffer destination = zeroedPages(memoryBufferBytes);
    for (size_t i = 0; i < memoryBufferBytes; i += 4096)
        source[i] = static_cast<unsigned char>(i & 0xFF);

    copy(destination.get(), source.get(), memoryBufferBytes);
    const monotonic::time_point start = monotonic::now();
    for (int i = 0; i < memoryTimedCopies; ++i)
        copy(destination.get(), source.get(), memoryBufferBytes);
    return memoryGbps(secondsSince(start));
}

double memoryGbps(double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<double>(memoryTimedCopies * memoryBufferBytes) / seconds / (1u << 30);
}

double memoryBenchmark() {
    try {
        return measureMemoryCopy(streamingCopy);
    } catch (...) {
        return 0;
    }
}

// ---- Disk ------------------------------------------------------------------------------------

namespace {

// Taken around every step that makes the file exist (create, reopen) and around the removal
// at shut-down, so that no file can appear after that removal.
std::mutex diskFileGate;
bool diskTestsAbandoned = false;

// Opens through the gate; not open once the disk tests are abandoned.
template <typename Open> diskFile openUnlessAbandoned(Open open) {
    const std::lock_guard lock(diskFileGate);
    if (diskTestsAbandoned) return diskFile();
    return open();
}

// Removes the file when the test ends, however it ends; a failed removal is ignored.
struct removeOnExit {
    const std::string& path;
    ~removeOnExit() { removeFile(path); }
};

} // namespace

double mbps(std::int64_t bytes, double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<double>(bytes) / seconds / (1u << 20);
}

std::vector<unsigned char> diskChunk() {
    std::vector<unsigned char> chunk(diskChunkBytes);
    for (size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<unsigned char>(i * 31 % 256);
    return chunk;
}

std::string diskTestPath() {
    return joinPath(temporaryDirectory(), "tnp-hwtest-" + std::to_string(currentProcessId()) + ".tmp");
}

diskMeasurement measureDisk(const std::string& path) {
    // Armed before the file exists, so a half-made file goes too. Declared before the open
    // files, so they are closed before it runs (Windows cannot delete an open file).
    const removeOnExit removal{path};
    diskMeasurement m;
    const std::vector<unsigned char> chunk = diskChunk();

    // Removed by the system when its last handle closes, so a process killed mid-test (the
    // window closed, or an unattended run ended by its caller) leaves no file behind.
    diskFile out = openUnlessAbandoned([&] { return createScratchDiskFile(path); });
    if (!isOpen(out)) return m;
    monotonic::time_point start = monotonic::now();
    while (m.Written < diskVolumeBytes) {
        const diskTransfer w = writeDiskFile(out, chunk.data(), chunk.size());
        if (!w.ok) break;
        m.Written += w.count;
    }
    flushDiskFile(out);
    m.WriteSeconds = secondsSince(start);

    // Opened before the writing handle closes: once no handle is left, the file is gone.
    const diskFile in = openUnlessAbandoned([&] { return openDiskFile(path); });
    closeDiskFile(out);
    if (!isOpen(in)) return m;
    std::vector<unsigned char> buffer(diskChunkBytes);
    start = monotonic::now();
    while (m.Read < diskVolumeBytes) {
        const diskTransfer r = readDiskFile(in, buffer.data(), buffer.size());
        m.Read += r.count;
        if (!r.ok) break;
    }
    m.ReadSeconds = secondsSince(start);
    return m;
}

void abandonDiskTests() {
    const std::lock_guard lock(diskFileGate);
    diskTestsAbandoned = true;
    removeFile(diskTestPath());
}

diskRates diskBenchmark() {
    const diskMeasurement m = measureDisk(diskTestPath());
    return {mbps(m.Written, m.WriteSeconds), mbps(m.Read, m.ReadSeconds)};
}
