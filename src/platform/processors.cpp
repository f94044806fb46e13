#include "platform/processors.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

bool bit(uint64_t value, int n) {
    return (value >> n) & 1;
}

bool avx(const cpuidRegisters& r) {
    // A processor with AVX whose OS does not save the YMM registers (a virtual machine may hide
    // them in XCR0) cannot use it.
    return bit(r.leaf1Ecx, 28) && bit(r.leaf1Ecx, 27) && bit(r.xcr0, 1) && bit(r.xcr0, 2);
}

} // namespace

bool cpuidFeature(int feature, const cpuidRegisters& r) {
    switch (feature) {
    case 38:
        return bit(r.leaf1Ecx, 20);
    case 39:
        return avx(r);
    case 40:
        return avx(r) && bit(r.leaf7Ebx, 5);
    default:
        return false;
    }
}

cpuidRegisters processorRegisters() {
    cpuidRegisters r;
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    const unsigned highestLeaf = __get_cpuid_max(0, nullptr);
    if (highestLeaf >= 1 && __get_cpuid(1, &eax, &ebx, &ecx, &edx)) r.leaf1Ecx = ecx;
    if (highestLeaf >= 7) {
        __cpuid_count(7, 0, eax, ebx, ecx, edx);
        r.leaf7Ebx = ebx;
    }
    // XGETBV is an invalid instruction unless the OS has enabled it (OSXSAVE).
    if ((r.leaf1Ecx >> 27) & 1) {
        uint32_t low = 0, high = 0;
        __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        r.xcr0 = (uint64_t(high) << 32) | low;
    }
#endif
    return r;
}
