#include "platform/processors.h"

#include <windows.h>

#include <cpuid.h>

#include <bit>

namespace {

int countAffinity() {
    DWORD_PTR processMask = 0;
    DWORD_PTR systemMask = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask)) return 0;
    // The mask covers the process's processor group, at most 64 processors.
    return std::popcount(static_cast<unsigned long long>(processMask));
}

// Counted during static initialisation, before main runs.
const int processorsAtStart = countAffinity();

cpuidRegisters readRegisters() {
    cpuidRegisters r;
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
    return r;
}

} // namespace

int logicalProcessorCount() {
    return processorsAtStart;
}

bool processorFeature(int feature) {
    if (IsProcessorFeaturePresent(static_cast<DWORD>(feature))) return true;
    // Build 17763 answers false for AVX and AVX2 on processors that have them.
    static const cpuidRegisters registers = readRegisters();
    return cpuidFeature(feature, registers);
}
