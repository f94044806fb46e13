#include "scan/memory_copy.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>

namespace {

// Bytes per loop step: four vector registers.
constexpr size_t sseBlock = 64;
constexpr size_t avxBlock = 128;

// Stores of the main loop must be aligned to the vector width; bytes before the first
// aligned address are copied with memcpy. Returns how many.
size_t headBytes(const void* destination, size_t alignment, size_t size) {
    const size_t misalignment = reinterpret_cast<std::uintptr_t>(destination) & (alignment - 1);
    const size_t head = misalignment == 0 ? 0 : alignment - misalignment;
    return head < size ? head : size;
}

void streamSse2(unsigned char* d, const unsigned char* s, size_t size) {
    const size_t head = headBytes(d, 16, size);
    std::memcpy(d, s, head);
    size_t i = head;
    for (; i + sseBlock <= size; i += sseBlock) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 32));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 48));
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + i), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + i + 16), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + i + 32), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + i + 48), e);
    }
    std::memcpy(d + i, s + i, size - i);
}

__attribute__((target("avx"))) void streamAvx(unsigned char* d, const unsigned char* s, size_t size) {
    const size_t head = headBytes(d, 32, size);
    std::memcpy(d, s, head);
    size_t i = head;
    for (; i + avxBlock <= size; i += avxBlock) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 32));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 64));
        const __m256i e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 96));
        _mm256_stream_si256(reinterpret_cast<__m256i*>(d + i), a);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(d + i + 32), b);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(d + i + 64), c);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(d + i + 96), e);
    }
    // Leaves the upper register halves clean so that following SSE code pays no transition.
    _mm256_zeroupper();
    std::memcpy(d + i, s + i, size - i);
}

// libgcc's check includes the operating system's saving of the AVX registers (XGETBV).
const bool avxUsable = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

} // namespace

void streamingCopy(void* destination, const void* source, size_t size) {
    auto* d = static_cast<unsigned char*>(destination);
    const auto* s = static_cast<const unsigned char*>(source);
    if (avxUsable)
        streamAvx(d, s, size);
    else
        streamSse2(d, s, size);
    // Non-temporal stores are weakly ordered: make them visible before anyone reads the copy.
    _mm_sfence();
}

#else

void streamingCopy(void* destination, const void* source, size_t size) {
    std::memcpy(destination, source, size);
}

#endif
