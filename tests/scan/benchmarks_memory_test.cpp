/*
 * Checks how seconds become a rate, with zero or negative time giving zero, then makes one real
 * run.
 */
#include "scan/benchmarks.h"

#include <gtest/gtest.h>

namespace {

TEST(memoryBenchmark, rateIsHalfAGigabyteOverTheSeconds) {
    EXPECT_EQ(memoryGbps(0.25), 2.0);
    EXPECT_EQ(memoryGbps(0.5), 1.0);
    EXPECT_EQ(memoryGbps(0), 0.0);
    EXPECT_EQ(memoryGbps(-1), 0.0);
}

TEST(memoryBenchmark, realRunMeasuresSomething) {
    EXPECT_GT(memoryBenchmark(), 0.0);
}

} // namespace
