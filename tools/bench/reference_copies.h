// Ways to copy 64 MiB that the memory test is measured against.
#pragma once

#include <cstddef>
#include <vector>

struct referenceCopy {
    const char* Name;
    void (*Copy)(void* destination, const void* source, size_t size);
};

// memcpy, rep movsb, and non-temporal stores with SSE2, AVX and AVX-512 (the vector ones only
// when the processor and operating system support them). All sizes must be multiples of 256
// and the buffers 64-byte aligned.
std::vector<referenceCopy> referenceCopies();
