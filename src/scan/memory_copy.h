// Copying of buffers far larger than the processor's caches.
#pragma once

#include <cstddef>

// Copies size bytes (the ranges must not overlap) with non-temporal stores, which write the
// destination straight to memory instead of first reading each line into the cache and then
// evicting the source: for copies of tens of MiB that reaches the memory's bandwidth, where
// memcpy stays well below it. Uses 256-bit AVX when the processor and operating system allow
// it, SSE2 (present on every x86-64) otherwise; other processors get memcpy.
void streamingCopy(void* destination, const void* source, size_t size);
