// The SSE2 chains: each step a multiply and an add on four floats. SSE2 is part of every x86-64
// processor, so this file needs no flag of its own.
#include "scan/vector_kernels.h"

#include <immintrin.h>

#define CHAIN_VECTOR __m128
#define CHAIN_LANES 4
#define CHAIN_SET1(f) _mm_set1_ps(f)
#define CHAIN_LOAD(p) _mm_loadu_ps(p)
#define CHAIN_STORE(p, v) _mm_storeu_ps(p, v)
#define CHAIN_STEP(v, m, a) _mm_add_ps(_mm_mul_ps(v, m), a)

void runChainsSse2(float* x, std::int64_t pairs, const vectorChainMap& map)
#include "scan/vector_chain_body.inc"
