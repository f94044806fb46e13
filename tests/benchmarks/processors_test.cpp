/*
 * Checks the logical processor count against the standard library's and the feature numbers
 * against the compiler's own detection.
 */
#include "platform/processors.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Processors, AffinityCountIsWithinTheMachine) {
    EXPECT_GE(logicalProcessorCount(), 1);
    const unsigned machine = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when it cannot tell; then only the lower bound is checked.
    if (machine > 0) {
        EXPECT_LE(logicalProcessorCount(), static_cast<int>(machine));
    }
}

TEST(Processors, FeatureNumbersNameTheRightInstructionSets) {
    // The compiler's own detection is independent of the Windows numbering.
    __builtin_cpu_init();
    EXPECT_EQ(processorFeature(38), __builtin_cpu_supports("sse4.2") != 0);
    EXPECT_EQ(processorFeature(39), __builtin_cpu_supports("avx") != 0);
    EXPECT_EQ(processorFeature(40), __builtin_cpu_supports("avx2") != 0);
    // A number without a feature reads as absent.
    EXPECT_FALSE(processorFeature(1000));
}

} // namespace
