/*
 * Finds the widest instruction set the processor offers, then runs one hand-written assembly loop
 * for it on every thread and adds up the threads' rates. Each thread repeats fixed-size blocks
 * until its time is up and turns the block count into operations through blockFlops. That
 * arithmetic holds only while the chain count, the lane widths and the assembly agree.
 */
#include "vector_peak.h"

#include <chrono>
#include <cstdint>
#include <latch>
#include <thread>
#include <vector>

namespace {

// The order matters: vectorPeakGflops uses the value as an index into its table of names.
enum class probeKind { fma, avx, sse2 };

// 14 chains in registers 0 to 13, the two constants in 14 and 15.
#define CHAINS(op) op(0) op(1) op(2) op(3) op(4) op(5) op(6) op(7) op(8) op(9) op(10) op(11) op(12) op(13)
// Must equal the number of entries in CHAINS, since blockFlops multiplies by it. 14 chains and 2
// constants fill the 16 registers.
constexpr int probeChains = 14;
constexpr std::int64_t blockIterations = 4096;

// x = x + a * b per chain: one fused operation.
#define FMA_STEP(n) "vfmadd231ps %%ymm14, %%ymm15, %%ymm" #n "\n\t"
// x = x * a, then x = x + b: two operations.
#define AVX_STEP(n) "vmulps %%ymm14, %%ymm" #n ", %%ymm" #n "\n\tvaddps %%ymm15, %%ymm" #n ", %%ymm" #n "\n\t"
#define SSE_STEP(n) "mulps %%xmm14, %%xmm" #n "\n\taddps %%xmm15, %%xmm" #n "\n\t"
#define CLEAR_YMM(n) "vxorps %%ymm" #n ", %%ymm" #n ", %%ymm" #n "\n\t"
#define CLEAR_XMM(n) "xorps %%xmm" #n ", %%xmm" #n "\n\t"
// Naming the xmm registers covers the ymm registers that contain them; "cc" stands for the flags
// that dec changes.
#define CLOBBERS                                                                                             \
    "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11",        \
        "xmm12", "xmm13", "xmm14", "xmm15", "cc"

// Values stay normal: the fused chains grow by 1e-7 a step, the others settle at 1.
const float fmaA = 1e-7f, fmaB = 1.0f, mulA = 0.999f, addB = 0.001f;

// n must be at least 1, because the count is tested after the loop body. The chains restart from
// zero in each block, so 4096 steps take them only to about 0.0004.
__attribute__((target("avx2,fma"))) void fmaBlock(std::int64_t n) {
    asm volatile("vbroadcastss %[a], %%ymm14\n\tvbroadcastss %[b], %%ymm15\n\t" CHAINS(
                     CLEAR_YMM) "1:\n\t" CHAINS(FMA_STEP) "dec %[n]\n\tjnz 1b\n\tvzeroupper"
                 : [n] "+r"(n)
                 : [a] "m"(fmaA), [b] "m"(fmaB)
                 : CLOBBERS);
}

__attribute__((target("avx"))) void avxBlock(std::int64_t n) {
    asm volatile("vbroadcastss %[a], %%ymm14\n\tvbroadcastss %[b], %%ymm15\n\t" CHAINS(
                     CLEAR_YMM) "1:\n\t" CHAINS(AVX_STEP) "dec %[n]\n\tjnz 1b\n\tvzeroupper"
                 : [n] "+r"(n)
                 : [a] "m"(mulA), [b] "m"(addB)
                 : CLOBBERS);
}

void sseBlock(std::int64_t n) {
    asm volatile("movss %[a], %%xmm14\n\tshufps $0, %%xmm14, %%xmm14\n\tmovss %[b], %%xmm15\n\tshufps $0, "
                 "%%xmm15, %%xmm15\n\t" CHAINS(CLEAR_XMM) "1:\n\t" CHAINS(SSE_STEP) "dec %[n]\n\tjnz 1b"
                 : [n] "+r"(n)
                 : [a] "m"(mulA), [b] "m"(addB)
                 : CLOBBERS);
}

probeKind widestKind() {
    __builtin_cpu_init();
    // A processor with AVX2 but no FMA falls through to the AVX loop.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return probeKind::fma;
    if (__builtin_cpu_supports("avx")) return probeKind::avx;
    return probeKind::sse2;
}

// Operations of one block: chains × lanes × iterations × 2 (one fused or two plain per step).
double blockFlops(probeKind kind) {
    // With 8 lanes a block is 14 × 8 × 4096 × 2 = 917504 operations; with the 4 lanes of SSE2 it
    // is 458752.
    return double(probeChains) * (kind == probeKind::sse2 ? 4 : 8) * blockIterations * 2;
}

double runProbe(probeKind kind, double seconds, std::latch& ready) {
    using clock = std::chrono::steady_clock;
    void (*block)(std::int64_t) = kind == probeKind::fma   ? fmaBlock
                                  : kind == probeKind::avx ? avxBlock
                                                           : sseBlock;
    // Waits before the clock is read, so no thread measures while others are still starting.
    ready.arrive_and_wait();
    std::int64_t blocks = 0;
    const clock::time_point start = clock::now();
    double elapsed = 0;
    // At least one block runs even for a window of 0. The last block may overshoot the window, but
    // the rate divides by the time really elapsed.
    do {
        block(blockIterations);
        ++blocks;
        elapsed = std::chrono::duration<double>(clock::now() - start).count();
    } while (elapsed < seconds);
    return double(blocks) * blockFlops(kind) / elapsed;
}

} // namespace

vectorPeak vectorPeakGflops(int threads, double seconds) {
    const probeKind kind = widestKind();
    std::vector<double> rates(static_cast<size_t>(threads));
    // The count must match the number of threads that arrive, or they would all wait forever.
    std::latch ready(threads);
    std::vector<std::thread> workers;
    for (int k = 0; k < threads; ++k)
        workers.emplace_back([&, k] { rates[size_t(k)] = runProbe(kind, seconds, ready); });
    for (std::thread& w : workers)
        w.join();
    double total = 0;
    for (double r : rates)
        total += r;
    const char* names[] = {"AVX2+FMA", "AVX", "SSE2"};
    return {total / 1e9, names[int(kind)]};
}
