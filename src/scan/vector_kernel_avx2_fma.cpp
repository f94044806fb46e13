// The AVX2 + FMA chains: each step one fused multiply-add on eight floats. Compiled with -mavx2 -mfma.
// No standard-library header here: an inline function instantiated in this file would be
// compiled for AVX2 and FMA, and the linker could keep that copy for the whole program.
#include "scan/vector_kernels.h"

#include <immintrin.h>

void runChainsAvx2Fma(float* x, std::int64_t pairs, const vectorChainMap& map) {
    const __m256 firstScale = _mm256_set1_ps(map.FirstScale);
    const __m256 firstAdd = _mm256_set1_ps(map.FirstAdd);
    const __m256 secondScale = _mm256_set1_ps(map.SecondScale);
    const __m256 secondAdd = _mm256_set1_ps(map.SecondAdd);
    __m256 c[vectorChains];
#pragma GCC unroll 12
    for (int k = 0; k < vectorChains; ++k)
        c[k] = _mm256_loadu_ps(x + k * 8);
    for (std::int64_t i = 0; i < pairs; ++i) {
#pragma GCC unroll 12
        for (int k = 0; k < vectorChains; ++k)
            c[k] = _mm256_fmadd_ps(c[k], firstScale, firstAdd);
#pragma GCC unroll 12
        for (int k = 0; k < vectorChains; ++k)
            c[k] = _mm256_fmadd_ps(c[k], secondScale, secondAdd);
    }
#pragma GCC unroll 12
    for (int k = 0; k < vectorChains; ++k)
        _mm256_storeu_ps(x + k * 8, c[k]);
}
