#include "platform/processors.h"

#include <windows.h>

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

} // namespace

int logicalProcessorCount() {
    return processorsAtStart;
}

bool processorFeature(int feature) {
    if (IsProcessorFeaturePresent(static_cast<DWORD>(feature))) return true;
    // Build 17763 answers false for AVX and AVX2 on processors that have them.
    static const cpuidRegisters registers = processorRegisters();
    return cpuidFeature(feature, registers);
}
