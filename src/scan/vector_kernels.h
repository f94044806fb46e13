// The multiply-add chains of the processor's vector throughput test, one routine per instruction
// set. Each routine lives in a file of its own that alone is compiled for its instruction set
// (vector_kernel_avx2_fma.cpp with -mavx2 -mfma, vector_kernel_avx.cpp with -mavx), so nothing
// else in the program uses an instruction the processor may lack: call a routine only where the
// processor offers its instruction set (vectorPathFor, cpu_vector.h).
#pragma once

#include <cstdint>

// Independent chains, one register each: enough to keep two multiply-add units busy through
// their latency (4 to 5 cycles), and with the four constants within the 16 vector registers.
inline constexpr int vectorChains = 12;
// Single-precision floats in the widest register used (256 bits).
inline constexpr int vectorMaxLanes = 8;

// One pair of steps of every chain: x = x * FirstScale + FirstAdd, then
// x = x * SecondScale + SecondAdd.
struct vectorChainMap {
    float FirstScale = 0;
    float FirstAdd = 0;
    float SecondScale = 0;
    float SecondAdd = 0;
};

// Each runs `pairs` pairs of steps on vectorChains registers loaded from x (vectorChains × 8
// floats for the AVX routines, vectorChains × 4 for SSE2, register after register) and stores
// the registers back to x.
// Fused multiply-add: one rounding per step.
void runChainsAvx2Fma(float* x, std::int64_t pairs, const vectorChainMap& map);
// Multiply, then add: two roundings per step.
void runChainsAvx(float* x, std::int64_t pairs, const vectorChainMap& map);
void runChainsSse2(float* x, std::int64_t pairs, const vectorChainMap& map);
