#include "scan/cpu_vector.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using monotonic = std::chrono::steady_clock;

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(monotonic::now().time_since_epoch()).count();
}

bool bit(std::uint64_t value, int n) {
    return (value >> n) & 1;
}

// Passes until the deadline, each checked against its closed form; false as soon as one is wrong.
bool vectorWorker(vectorPath path, vectorChainRunner chains, std::int64_t deadlineNs, std::int64_t& passes) {
    float x[vectorChains * vectorMaxLanes];
    const int values = vectorChains * vectorLanes(path);
    const vectorChainMap map = countingChainMap();
    bool right = true;
    do {
        for (int i = 0; i < values; ++i)
            x[i] = vectorChainStart(i);
        chains(x, vectorPairsPerPass, map);
        for (int i = 0; i < values; ++i)
            right = right && x[i] == vectorChainStart(i) + static_cast<float>(vectorPairsPerPass);
        ++passes;
    } while (right && nowNs() < deadlineNs);
    return right;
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
    cpuVectorMeasurement m;
    m.Passes.assign(static_cast<size_t>(std::max(workers, 1)), 0);
    // One flag per worker, each written by its own thread only and read after all have ended.
    std::vector<char> right(m.Passes.size(), 0);
    std::vector<std::thread> threads;
    threads.reserve(m.Passes.size());

    // Fixed before the first worker starts, so their start-up counts against the figure.
    const monotonic::time_point start = monotonic::now();
    const std::int64_t deadlineNs = nowNs() + windowNs;
    for (size_t k = 0; k < m.Passes.size(); ++k) {
        try {
            std::int64_t* passes = &m.Passes[k];
            char* workerRight = &right[k];
            threads.emplace_back([=] { *workerRight = vectorWorker(path, chains, deadlineNs, *passes); });
        } catch (...) {
            // The system refused another thread: the workers already running make the figure.
            m.Passes.resize(k);
            right.resize(k);
            break;
        }
    }
    for (std::thread& t : threads)
        t.join();
    m.Seconds = std::chrono::duration<double>(monotonic::now() - start).count();
    m.Verified = !m.Passes.empty() && std::all_of(right.begin(), right.end(), [](char r) { return r != 0; });
    return m;
}

double cpuVectorGflops(vectorPath path, const cpuVectorMeasurement& m) {
    if (!m.Verified || !(m.Seconds > 0)) return 0;
    std::int64_t passes = 0;
    for (std::int64_t p : m.Passes)
        passes += p;
    return static_cast<double>(passes) * static_cast<double>(vectorFlopsPerPass(path)) / m.Seconds / 1e9;
}

cpuVectorResult cpuVectorBenchmark() {
    const vectorPath path = vectorPathFor(processorRegisters());
    const cpuVectorMeasurement m =
        measureCpuVector(path, std::max(logicalProcessorCount(), 1), cpuVectorWindowNs);
    return {cpuVectorGflops(path, m), vectorPathName(path)};
}
