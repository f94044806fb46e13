#include "scan/cpu_vector.h"

#include "platform/thread_time.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace {

using monotonic = std::chrono::steady_clock;

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(monotonic::now().time_since_epoch()).count();
}

bool bit(std::uint64_t value, int n) {
    return (value >> n) & 1;
}

// What one worker did, written by its own thread only and read after all have ended.
struct workerOutcome {
    std::int64_t Passes = 0;
    bool Right = false;
    double ProcessorSeconds = 0;
    double Seconds = 0;
};

// Passes until the deadline, each checked against its closed form; stops as soon as one is wrong.
// The processor clock is read inside the wall-clock interval, so a thread's processor time can
// only exceed its wall time by the processor clock's step.
void vectorWorker(vectorPath path, vectorChainRunner chains, std::int64_t deadlineNs, workerOutcome& out) {
    const monotonic::time_point start = monotonic::now();
    const double processorStart = currentThreadProcessorSeconds();
    float x[vectorChains * vectorMaxLanes];
    const int values = vectorChains * vectorLanes(path);
    const vectorChainMap map = countingChainMap();
    std::int64_t passes = 0;
    bool right = true;
    do {
        for (int i = 0; i < values; ++i)
            x[i] = vectorChainStart(i);
        chains(x, vectorPairsPerPass, map);
        for (int i = 0; i < values; ++i)
            right = right && x[i] == vectorChainStart(i) + static_cast<float>(vectorPairsPerPass);
        ++passes;
    } while (right && nowNs() < deadlineNs);
    out.ProcessorSeconds = currentThreadProcessorSeconds() - processorStart;
    out.Seconds = std::chrono::duration<double>(monotonic::now() - start).count();
    out.Passes = passes;
    out.Right = right;
}

} // namespace

const char* vectorPathName(vectorPath path) {
    switch (path) {
    case vectorPath::avx2Fma:
        return "AVX2+FMA";
    case vectorPath::avx:
        return "AVX";
    case vectorPath::sse2:
        break;
    }
    return "SSE2";
}

int vectorLanes(vectorPath path) {
    return path == vectorPath::sse2 ? 4 : 8;
}

vectorPath vectorPathFor(const cpuidRegisters& registers) {
    // Feature 40 includes the OS's saving of the YMM registers, which FMA needs as well.
    if (cpuidFeature(40, registers) && bit(registers.leaf1Ecx, 12)) return vectorPath::avx2Fma;
    if (cpuidFeature(39, registers)) return vectorPath::avx;
    return vectorPath::sse2;
}

namespace {

vectorChainRunner chainsOf(vectorPath path) {
    switch (path) {
    case vectorPath::avx2Fma:
        return runChainsAvx2Fma;
    case vectorPath::avx:
        return runChainsAvx;
    case vectorPath::sse2:
        break;
    }
    return runChainsSse2;
}

} // namespace

void runVectorChains(vectorPath path, float* x, std::int64_t pairs, const vectorChainMap& map) {
    chainsOf(path)(x, pairs, map);
}

vectorChainMap countingChainMap() {
    return {2.0f, 1.0f, 0.5f, 0.5f};
}

float vectorChainStart(int i) {
    return static_cast<float>(1 + i);
}

std::int64_t vectorFlopsPerPass(vectorPath path) {
    return std::int64_t{vectorChains} * vectorLanes(path) * vectorPairsPerPass * 4;
}

cpuVectorMeasurement measureCpuVector(vectorPath path, int workers, std::int64_t windowNs,
                                      vectorChainRunner chains) {
    if (chains == nullptr) chains = chainsOf(path);
    std::vector<workerOutcome> outcomes(static_cast<size_t>(std::max(workers, 1)));
    std::vector<std::thread> threads;
    threads.reserve(outcomes.size());

    // Fixed before the first worker starts, so their start-up counts against the figure.
    const monotonic::time_point start = monotonic::now();
    const std::int64_t deadlineNs = nowNs() + windowNs;
    for (size_t k = 0; k < outcomes.size(); ++k) {
        try {
            workerOutcome* outcome = &outcomes[k];
            threads.emplace_back([=] { vectorWorker(path, chains, deadlineNs, *outcome); });
        } catch (...) {
            // The system refused another thread: the workers already running make the figure.
            outcomes.resize(k);
            break;
        }
    }
    for (std::thread& t : threads)
        t.join();

    cpuVectorMeasurement m;
    m.Seconds = std::chrono::duration<double>(monotonic::now() - start).count();
    m.Verified = !outcomes.empty();
    for (const workerOutcome& w : outcomes) {
        m.Passes.push_back(w.Passes);
        m.ProcessorSeconds.push_back(w.ProcessorSeconds);
        m.WorkerSeconds.push_back(w.Seconds);
        m.Verified = m.Verified && w.Right;
    }
    return m;
}

namespace {

// The operations of every pass of every worker, verified or not.
double operationsOf(vectorPath path, const cpuVectorMeasurement& m) {
    std::int64_t passes = 0;
    for (std::int64_t p : m.Passes)
        passes += p;
    return static_cast<double>(passes) * static_cast<double>(vectorFlopsPerPass(path));
}

struct workerTotals {
    double ProcessorSeconds = 0;
    double Seconds = 0;
};

// The workers' processor and wall seconds, summed, each worker's processor time at most its wall
// time. None when a worker has no reading or its processor clock did not move: a clock coarser
// than the run (Windows' 15.6 ms tick against a short window) says nothing about the share the
// worker got, and dividing by it would give a figure without bound.
std::optional<workerTotals> workerTotalsOf(const cpuVectorMeasurement& m) {
    if (m.Passes.empty() || m.ProcessorSeconds.size() != m.Passes.size() ||
        m.WorkerSeconds.size() != m.Passes.size())
        return std::nullopt;
    workerTotals totals;
    for (size_t k = 0; k < m.Passes.size(); ++k) {
        const double wall = m.WorkerSeconds[k];
        const double processor = std::min(m.ProcessorSeconds[k], wall);
        if (!(wall > 0) || !(processor > 0)) return std::nullopt;
        totals.ProcessorSeconds += processor;
        totals.Seconds += wall;
    }
    return totals;
}

} // namespace

double cpuVectorGflops(vectorPath path, const cpuVectorMeasurement& m) {
    if (!m.Verified || !(m.Seconds > 0)) return 0;
    return operationsOf(path, m) / m.Seconds / 1e9;
}

double cpuVectorProcessorGflops(vectorPath path, const cpuVectorMeasurement& m) {
    const double wall = cpuVectorGflops(path, m);
    const std::optional<workerTotals> totals = workerTotalsOf(m);
    if (wall == 0 || !totals) return wall;
    const double perProcessorSecond = operationsOf(path, m) / totals->ProcessorSeconds;
    // Every worker ran inside the measurement's wall time, so the clamped processor times can only
    // give less than the wall-clock figure where the readings contradict each other.
    return std::max(perProcessorSecond * static_cast<double>(m.Passes.size()) / 1e9, wall);
}

double cpuBusyShare(const cpuVectorMeasurement& m) {
    const std::optional<workerTotals> totals = workerTotalsOf(m);
    if (!totals) return 0;
    return std::clamp(1 - totals->ProcessorSeconds / totals->Seconds, 0.0, 1.0);
}

cpuVectorResult cpuVectorBenchmark() {
    const vectorPath path = vectorPathFor(processorRegisters());
    const cpuVectorMeasurement m =
        measureCpuVector(path, std::max(logicalProcessorCount(), 1), cpuVectorWindowNs);
    return {.GFLOPS = cpuVectorProcessorGflops(path, m),
            .Path = vectorPathName(path),
            .WallGFLOPS = cpuVectorGflops(path, m),
            .BusyShare = cpuBusyShare(m)};
}
