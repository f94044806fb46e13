// The processor's vector throughput, as AI models use it: independent single-precision
// multiply-add chains on every logical processor, with the widest instruction set the processor
// and the operating system allow. Beside the three short tests of benchmarks.h, which it leaves
// as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/processors.h"
#include "scan/vector_kernels.h"

// The instruction sets the test runs on, narrowest first.
enum class vectorPath { sse2, avx, avx2Fma };

inline constexpr std::int64_t cpuVectorWindowNs = 300'000'000;
// Pairs of steps per pass: about 30 µs of work per worker with AVX2 + FMA, so the clock, read
// between passes, costs nothing, and the last pass ends soon after the window.
inline constexpr std::int64_t vectorPairsPerPass = 8192;

// "AVX2+FMA", "AVX" or "SSE2".
const char* vectorPathName(vectorPath path);
// Floats per register: 8 with AVX, 4 with SSE2.
int vectorLanes(vectorPath path);
// The widest path the registers allow: AVX2 + FMA where the processor has AVX2 and FMA (leaf 1
// ECX bit 12) and the OS saves the YMM registers, AVX where it has AVX and the OS saves them,
// otherwise SSE2, which every x86-64 processor has.
vectorPath vectorPathFor(const cpuidRegisters& registers);

// Runs `pairs` pairs of steps of vectorChains × vectorLanes(path) chains on the path's routine.
// The processor must offer the path.
void runVectorChains(vectorPath path, float* x, std::int64_t pairs, const vectorChainMap& map);

// The map the test runs: x → 2x + 1 → (2x + 1) / 2 + 1/2 = x + 1, every step exact for whole
// numbers below 2^23, so a pass that starts from whole numbers ends at start + pairs exactly
// (the closed form each pass is checked against), fused or not.
vectorChainMap countingChainMap();
// The start of chain value i (0 ≤ i < vectorChains × vectorMaxLanes) in every pass.
float vectorChainStart(int i);
// Floating-point operations of one pass of one worker: chains × lanes × pairs × 2 steps × 2.
std::int64_t vectorFlopsPerPass(vectorPath path);

struct cpuVectorMeasurement {
    std::vector<std::int64_t> Passes; // per worker, passes run
    bool Verified = false;            // every pass of every worker ended at its closed form
    double Seconds = 0;               // from before the first worker started to after the last ended
    // Per worker, from its own start to its own end: the processor time its thread got (kernel +
    // user) and the wall time that took. Other programs running take the difference.
    std::vector<double> ProcessorSeconds;
    std::vector<double> WorkerSeconds;
};

// A routine of vector_kernels.h, or a stand-in of one in tests.
using vectorChainRunner = void (*)(float* x, std::int64_t pairs, const vectorChainMap& map);

// Runs `workers` threads of chains on the path until the window has passed (each at least one
// pass; the clock is read between passes), checking every pass against the closed form and
// timing each worker's processor time and wall time. The processor must offer the path.
// `chains` replaces the path's routine (null: the path's own).
cpuVectorMeasurement measureCpuVector(vectorPath path, int workers, std::int64_t windowNs,
                                      vectorChainRunner chains = nullptr);

// Verified operations per wall-clock second, in billions; 0 when any pass ended wrong or no time
// passed: a figure without a correct result is no figure. Falls with every other program that
// runs during the test.
double cpuVectorGflops(vectorPath path, const cpuVectorMeasurement& measurement);

// What the PC gives when the application has it to itself: verified operations per second of
// processor time the workers got, times the workers, in billions. Each worker's processor time
// counts at most its wall time (a coarse clock can step past it), so the figure is never below
// the wall-clock one. Where a worker has no processor time or its clock did not move during the
// test (a clock coarser than the worker's run), the wall-clock figure. 0 when cpuVectorGflops is.
double cpuVectorProcessorGflops(vectorPath path, const cpuVectorMeasurement& measurement);

// The share of the workers' wall time that other programs took: 1 − their processor seconds ÷
// their wall seconds, each worker's processor time at most its wall time, from 0 to 1. 0 when
// nothing was measured or a worker's clock did not move (no reading to tell from).
double cpuBusyShare(const cpuVectorMeasurement& measurement);

// The PC counts as busy during the test when its workers got less than 80 % of their wall time.
inline constexpr double cpuBusyThreshold = 0.20;
inline bool cpuWasBusy(double busyShare) {
    return busyShare > cpuBusyThreshold;
}

struct cpuVectorResult {
    double GFLOPS = 0; // cpuVectorProcessorGflops: the figure the estimates use
    std::string Path;
    double WallGFLOPS = 0; // cpuVectorGflops
    double BusyShare = 0;  // cpuBusyShare
};

// The test of a check: the widest path this processor allows, one worker per logical processor
// of the process, 300 ms. Blocks for about 300 ms.
cpuVectorResult cpuVectorBenchmark();
