// The AVX2 + FMA chains: each step one fused multiply-add on eight floats. Compiled with -mavx2 -mfma.
// No standard-library header here: an inline function instantiated in this file would be
// compiled for AVX2 and FMA, and the linker could keep that copy for the whole program.
#include "scan/vector_kernels.h"

#include <immintrin.h>

#define CHAIN_VECTOR __m256
#define CHAIN_LANES 8
#define CHAIN_SET1(f) _mm256_set1_ps(f)
#define CHAIN_LOAD(p) _mm256_loadu_ps(p)
#define CHAIN_STORE(p, v) _mm256_storeu_ps(p, v)
#define CHAIN_STEP(v, m, a) _mm256_fmadd_ps(v, m, a)

void runChainsAvx2Fma(float* x, std::int64_t pairs, const vectorChainMap& map)
#include "scan/vector_chain_body.inc"
