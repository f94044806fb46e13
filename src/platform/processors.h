// The processors this process may run on and the instruction-set features they offer.
#pragma once

#include <cstdint>

// Logical processors in this process's affinity, counted once at process start; 0 when the
// platform could not tell.
int logicalProcessorCount();

// Whether the processor offers feature n, numbered as Windows' IsProcessorFeaturePresent does
// (38 SSE4.2, 39 AVX, 40 AVX2). Elsewhere only these three are known; any other n is false.
// On Windows, where IsProcessorFeaturePresent answers false, the processor itself is asked
// (cpuidFeature): Windows 10 1809 and Server 2019 (build 17763) answer false for 38 to 40 even
// on AVX2 processors.
bool processorFeature(int feature);

// The register values that tell the three features.
struct cpuidRegisters {
    uint32_t leaf1Ecx = 0; // CPUID leaf 1, ECX
    uint32_t leaf7Ebx = 0; // CPUID leaf 7 subleaf 0, EBX; 0 where leaf 7 does not exist
    uint64_t xcr0 = 0;     // XGETBV(0), the register state the OS saves; 0 without OSXSAVE
};

// Feature 38, 39 or 40 as the registers tell it: SSE4.2 is leaf 1 ECX bit 20; AVX needs ECX bit
// 28 (AVX) and 27 (OSXSAVE) and the OS saving the XMM and YMM state (XCR0 bits 1 and 2); AVX2
// is AVX and leaf 7 EBX bit 5. Any other feature is false.
bool cpuidFeature(int feature, const cpuidRegisters& registers);

// This processor's registers as CPUID and XGETBV give them; all zero where the processor has no
// CPUID (not an x86 processor).
cpuidRegisters processorRegisters();
