#include "platform/processors.h"

#include <sched.h>

#include <cerrno>

namespace {

int countAffinity() {
    // Machines with more processors than a cpu_set_t holds make sched_getaffinity fail with
    // EINVAL; grow the set until it fits.
    for (int capacity = CPU_SETSIZE; capacity <= (1 << 16); capacity *= 2) {
        cpu_set_t* set = CPU_ALLOC(capacity);
        if (set == nullptr) return 0;
        const size_t bytes = CPU_ALLOC_SIZE(capacity);
        CPU_ZERO_S(bytes, set);
        const bool ok = sched_getaffinity(0, bytes, set) == 0;
        const int error = errno;
        const int count = ok ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (ok) return count;
        if (error != EINVAL) return 0;
    }
    return 0;
}

// Counted during static initialisation, before main runs.
const int processorsAtStart = countAffinity();

} // namespace

int logicalProcessorCount() {
    return processorsAtStart;
}

bool processorFeature(int feature) {
#if defined(__x86_64__) || defined(__i386__)
    // libgcc checks the operating system's register saving (XGETBV) before it reports AVX, as
    // Windows does for feature 39 and 40.
    __builtin_cpu_init();
    switch (feature) {
    case 38:
        return __builtin_cpu_supports("sse4.2");
    case 39:
        return __builtin_cpu_supports("avx");
    case 40:
        return __builtin_cpu_supports("avx2");
    default:
        return false;
    }
#else
    (void)feature;
    return false;
#endif
}
