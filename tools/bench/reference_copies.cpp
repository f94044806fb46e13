/*
 * Offers several copy loops behind one function signature, so a caller can run them all in the
 * same way. The list starts with the three that need no feature check and grows by the AVX and
 * AVX-512 loops when the processor reports them. The streaming loops load a whole group of
 * registers, store it past the caches, and end with a fence.
 */
#include "reference_copies.h"

#include <cstring>
#include <immintrin.h>

namespace {

void copyMemcpy(void* d, const void* s, size_t n) {
    std::memcpy(d, s, n);
}

void copyRepMovsb(void* d, const void* s, size_t n) {
    // The instruction advances both pointers and counts the size register down to 0, so all three
    // are read-write operands. The memory clobber tells the compiler that bytes behind the
    // pointers change.
    asm volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(n) : : "memory");
}

void copyStreamSse2(void* dv, const void* sv, size_t n) {
    auto* d = static_cast<char*>(dv);
    const auto* s = static_cast<const char*>(sv);
    // One 64-byte cache line per step, with no tail loop: a size of 100 would copy 128 bytes and
    // run past both buffers.
    for (size_t i = 0; i < n; i += 64) {
        const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(s + i + 16));
        const __m128i c = _mm_load_si128(reinterpret_cast<const __m128i*>(s + i + 32));
        const __m128i e = _mm_load_si128(reinterpret_cast<const __m128i*>(s + i + 48));
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + i), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + i + 16), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + i + 32), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + i + 48), e);
    }
    // Non-temporal stores are weakly ordered; the fence puts them before any later store.
    _mm_sfence();
}

// The target attribute allows AVX in this function alone, so it may run only after the feature
// check in referenceCopies.
__attribute__((target("avx"))) void copyStreamAvx(void* dv, const void* sv, size_t n) {
    auto* d = static_cast<char*>(dv);
    const auto* s = static_cast<const char*>(sv);
    for (size_t i = 0; i < n; i += 128) {
        const __m256i a = _mm256_load_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i b = _mm256_load_si256(reinterpret_cast<const __m256i*>(s + i + 32));
        const __m256i c = _mm256_load_si256(reinterpret_cast<const __m256i*>(s + i + 64));
        const __m256i e = _mm256_load_si256(reinterpret_cast<const __m256i*>(s + i + 96));
        _mm256_stream_si256(reinterpret_cast<__m256i*>(d + i), a);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(d + i + 32), b);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(d + i + 64), c);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(d + i + 96), e);
    }
    // Clears the upper register halves, which spares later SSE code a transition penalty on some
    // processors.
    _mm256_zeroupper();
    _mm_sfence();
}

__attribute__((target("avx512f"))) void copyStreamAvx512(void* dv, const void* sv, size_t n) {
    auto* d = static_cast<char*>(dv);
    const auto* s = static_cast<const char*>(sv);
    // The widest step of the three streaming loops, four 64-byte registers; it is what makes 256
    // the required size multiple. The aligned loads and stores fault on addresses that are not
    // 64-byte aligned.
    for (size_t i = 0; i < n; i += 256) {
        const __m512i a = _mm512_load_si512(s + i);
        const __m512i b = _mm512_load_si512(s + i + 64);
        const __m512i c = _mm512_load_si512(s + i + 128);
        const __m512i e = _mm512_load_si512(s + i + 192);
        _mm512_stream_si512(reinterpret_cast<__m512i*>(d + i), a);
        _mm512_stream_si512(reinterpret_cast<__m512i*>(d + i + 64), b);
        _mm512_stream_si512(reinterpret_cast<__m512i*>(d + i + 128), c);
        _mm512_stream_si512(reinterpret_cast<__m512i*>(d + i + 192), e);
    }
    _mm256_zeroupper();
    _mm_sfence();
}

} // namespace

std::vector<referenceCopy> referenceCopies() {
    __builtin_cpu_init();
    std::vector<referenceCopy> copies = {
        {"memcpy", copyMemcpy}, {"rep_movsb", copyRepMovsb}, {"stream_sse2", copyStreamSse2}};
    if (__builtin_cpu_supports("avx")) copies.push_back({"stream_avx", copyStreamAvx});
    if (__builtin_cpu_supports("avx512f")) copies.push_back({"stream_avx512", copyStreamAvx512});
    return copies;
}
