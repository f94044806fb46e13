#include "platform/processors.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(processors, affinityCountIsWithinTheMachine) {
    EXPECT_GE(logicalProcessorCount(), 1);
    const unsigned machine = std::thread::hardware_concurrency();
    if (machine > 0) {
        EXPECT_LE(logicalProcessorCount(), static_cast<int>(machine));
    }
}

TEST(processors, featureNumbersNameTheRightInstructionSets) {
    // The compiler's own detection is independent of the Windows numbering.
    __builtin_cpu_init();
    EXPECT_EQ(processorFeature(38), __builtin_cpu_supports("sse4.2") != 0);
    EXPECT_EQ(processorFeature(39), __builtin_cpu_supports("avx") != 0);
    EXPECT_EQ(processorFeature(40), __builtin_cpu_supports("avx2") != 0);
    EXPECT_FALSE(processorFeature(1000));
}

// This processor's registers tell what the compiler's own detection says, FMA included.
TEST(processors, registersOfThisProcessorAgreeWithTheCompiler) {
    __builtin_cpu_init();
    const cpuidRegisters here = processorRegisters();
    EXPECT_EQ(cpuidFeature(38, here), __builtin_cpu_supports("sse4.2") != 0);
    EXPECT_EQ(cpuidFeature(39, here), __builtin_cpu_supports("avx") != 0);
    EXPECT_EQ(cpuidFeature(40, here), __builtin_cpu_supports("avx2") != 0);
    EXPECT_EQ(cpuidFeature(39, here) && ((here.leaf1Ecx >> 12) & 1), __builtin_cpu_supports("fma") != 0);
}

// Register values as real processors give them. Feature 38 needs nothing from the OS; 39 and 40
// also need the OS to save the YMM registers.
TEST(processors, cpuidRegistersDecideTheFeatures) {
    constexpr uint32_t coffeeLakeEcx = 0x7FFAFBBF;  // i7-8700: SSE4.2, OSXSAVE, AVX
    constexpr uint32_t coffeeLakeEbx = 0x029C67AF;  // AVX2 among others
    constexpr uint32_t sandyBridgeEcx = 0x1FBAE3FF; // i7-2600: SSE4.2, OSXSAVE, AVX
    constexpr uint32_t noOsxsave = coffeeLakeEcx & ~(1u << 27);
    const struct {
        const char* label;
        cpuidRegisters registers;
        bool sse42, avx, avx2;
    } rows[] = {
        {"an AVX2 processor", {coffeeLakeEcx, coffeeLakeEbx, 0x1F}, true, true, true},
        {"an AVX-only processor", {sandyBridgeEcx, 0, 0x7}, true, true, false},
        {"a virtual machine that hides the YMM state",
         {coffeeLakeEcx, coffeeLakeEbx, 0x3},
         true,
         false,
         false},
        {"YMM saved but not SSE", {coffeeLakeEcx, coffeeLakeEbx, 0x5}, true, false, false},
        {"no OSXSAVE", {noOsxsave, coffeeLakeEbx, 0}, true, false, false},
        {"no OSXSAVE, whatever XCR0 would say", {noOsxsave, coffeeLakeEbx, 0x7}, true, false, false},
        {"no SSE4.2 nor AVX", {0x0000E3BD, 0, 0}, false, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(cpuidFeature(38, r.registers), r.sse42);
        EXPECT_EQ(cpuidFeature(39, r.registers), r.avx);
        EXPECT_EQ(cpuidFeature(40, r.registers), r.avx2);
        EXPECT_FALSE(cpuidFeature(1000, r.registers));
    }
}

} // namespace
