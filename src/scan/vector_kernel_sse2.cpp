// The SSE2 chains: each step a multiply and an add on four floats. SSE2 is part of every x86-64
// processor, so this file needs no flag of its own.
#include "scan/vector_kernels.h"

#include <immintrin.h>

void runChainsSse2(float* x, std::int64_t pairs, const vectorChainMap& map) {
    const __m128 firstScale = _mm_set1_ps(map.FirstScale);
    const __m128 firstAdd = _mm_set1_ps(map.FirstAdd);
    const __m128 secondScale = _mm_set1_ps(map.SecondScale);
    const __m128 secondAdd = _mm_set1_ps(map.SecondAdd);
    __m128 c[vectorChains];
#pragma GCC unroll 12
    for (int k = 0; k < vectorChains; ++k)
        c[k] = _mm_loadu_ps(x + k * 4);
    for (std::int64_t i = 0; i < pairs; ++i) {
#pragma GCC unroll 12
        for (int k = 0; k < vectorChains; ++k)
            c[k] = _mm_add_ps(_mm_mul_ps(c[k], firstScale), firstAdd);
#pragma GCC unroll 12
        for (int k = 0; k < vectorChains; ++k)
            c[k] = _mm_add_ps(_mm_mul_ps(c[k], secondScale), secondAdd);
    }
#pragma GCC unroll 12
    for (int k = 0; k < vectorChains; ++k)
        _mm_storeu_ps(x + k * 4, c[k]);
}
