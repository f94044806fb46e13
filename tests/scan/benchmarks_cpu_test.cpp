#include "scan/benchmarks.h"

#include <gtest/gtest.h>

namespace {

TEST(cpuBenchmark, chainMatchesUnfusedDoubleArithmetic) {
    // Expected values from Python, whose floats are IEEE doubles rounded after every operation.
    // A fused multiply-add ends the 100,000-iteration chain at 0x1.093b3857dfd5fp+0 instead.
    struct row {
        double start;
        std::int64_t passes;
        double expected;
    };
    const row rows[] = {
        {1.0001, 0, 1.0001},
        {1.0001, 2, 0x1.093b3857e001bp+0},
        {4.0001, 1, 0x1.02348b55a1e39p+2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.start << " for " << r.passes << " passes");
        EXPECT_EQ(runCpuPasses(r.start, r.passes), r.expected);
    }
}

TEST(cpuBenchmark, workerCountIsClampedToOneThroughThirtyTwo) {
    const int rows[][2] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {32, 32}, {33, 32}, {64, 32}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r[0]);
        EXPECT_EQ(cpuWorkerCount(r[0]), r[1]);
    }
}

TEST(cpuBenchmark, workersStartOneApart) {
    EXPECT_EQ(cpuWorkerStart(0), 1.0001);
    EXPECT_EQ(cpuWorkerStart(3), 4.0001);
}

TEST(cpuBenchmark, rateDividesByTheWindowThenByOneBillion) {
    EXPECT_EQ(cpuGops(8 * 100 * static_cast<std::uint64_t>(cpuOperationsPerPass)), 0.18823529411764706);
    EXPECT_EQ(cpuGops(0), 0.0);
}

TEST(cpuBenchmark, realRunCountsWork) {
    // At least one pass per worker always counts.
    EXPECT_GE(cpuBenchmark(), cpuGops(cpuOperationsPerPass));
}

} // namespace
