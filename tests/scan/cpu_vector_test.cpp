// The processor's vector throughput test: the path the registers allow, each routine against a
// scalar reference, the closed form every pass is checked against, and the workers.
#include "scan/cpu_vector.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The paths this processor can run, narrowest first.
std::vector<vectorPath> pathsHere() {
    std::vector<vectorPath> paths;
    const vectorPath widest = vectorPathFor(processorRegisters());
    for (vectorPath p : {vectorPath::sse2, vectorPath::avx, vectorPath::avx2Fma})
        if (p <= widest) paths.push_back(p);
    return paths;
}

// One rounding, by the processor's scalar instruction: MinGW's fmaf does not round the way a
// fused multiply-add does (its results drift by hundreds of units in the last place here).
__attribute__((target("fma"))) float fusedMultiplyAdd(float x, float scale, float add) {
    return __builtin_fmaf(x, scale, add);
}

TEST(cpuVector, pathFollowsCpuidAndTheSavedRegisters) {
    constexpr uint32_t coffeeLakeEcx = 0x7FFAFBBF;  // i7-8700: SSE4.2, FMA, OSXSAVE, AVX
    constexpr uint32_t coffeeLakeEbx = 0x029C67AF;  // AVX2 among others
    constexpr uint32_t sandyBridgeEcx = 0x1FBAE3FF; // i7-2600: OSXSAVE, AVX, no FMA
    constexpr uint32_t noFma = coffeeLakeEcx & ~(1u << 12);
    constexpr uint32_t noOsxsave = coffeeLakeEcx & ~(1u << 27);
    const struct {
        const char* label;
        cpuidRegisters registers;
        vectorPath path;
        const char* name;
    } rows[] = {
        {"AVX2 and FMA", {coffeeLakeEcx, coffeeLakeEbx, 0x7}, vectorPath::avx2Fma, "AVX2+FMA"},
        {"AVX2 without FMA", {noFma, coffeeLakeEbx, 0x7}, vectorPath::avx, "AVX"},
        {"FMA without AVX2 (Piledriver)", {coffeeLakeEcx, 0, 0x7}, vectorPath::avx, "AVX"},
        {"AVX only (Sandy Bridge)", {sandyBridgeEcx, 0, 0x7}, vectorPath::avx, "AVX"},
        {"a virtual machine that hides the YMM state",
         {coffeeLakeEcx, coffeeLakeEbx, 0x3},
         vectorPath::sse2,
         "SSE2"},
        {"no OSXSAVE", {noOsxsave, coffeeLakeEbx, 0x7}, vectorPath::sse2, "SSE2"},
        {"no CPUID at all", {0, 0, 0}, vectorPath::sse2, "SSE2"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(vectorPathFor(r.registers), r.path);
        EXPECT_STREQ(vectorPathName(vectorPathFor(r.registers)), r.name);
    }
}

// Every routine computes its chains in single precision, fused where its path says so, on every
// lane of every chain; the counting map ends each pass at its closed form.
TEST(cpuVector, routinesMatchAScalarReferenceAndTheClosedForm) {
    const vectorChainMap uneven{1.0001f, 0.3f, 0.9997f, -0.25f};
    const std::int64_t pairs = 1000;
    for (vectorPath path : pathsHere()) {
        SCOPED_TRACE(vectorPathName(path));
        const int values = vectorChains * vectorLanes(path);
        const bool fused = path == vectorPath::avx2Fma;
        float x[vectorChains * vectorMaxLanes];
        float reference[vectorChains * vectorMaxLanes];
        bool fusingMatters = false;
        for (int i = 0; i < values; ++i)
            x[i] = reference[i] = 0.5f + 0.37f * static_cast<float>(i);
        runVectorChains(path, x, pairs, uneven);
        for (int i = 0; i < values; ++i) {
            float unfused = reference[i];
            for (std::int64_t p = 0; p < pairs; ++p) {
                reference[i] = fused ? fusedMultiplyAdd(reference[i], uneven.FirstScale, uneven.FirstAdd)
                                     : reference[i] * uneven.FirstScale + uneven.FirstAdd;
                reference[i] = fused ? fusedMultiplyAdd(reference[i], uneven.SecondScale, uneven.SecondAdd)
                                     : reference[i] * uneven.SecondScale + uneven.SecondAdd;
                unfused = unfused * uneven.FirstScale + uneven.FirstAdd;
                unfused = unfused * uneven.SecondScale + uneven.SecondAdd;
            }
            EXPECT_EQ(x[i], reference[i]) << "value " << i;
            fusingMatters = fusingMatters || unfused != reference[i];
        }
        EXPECT_EQ(fusingMatters, fused) << "the reference tells fused from unfused";

        for (int i = 0; i < values; ++i)
            x[i] = vectorChainStart(i);
        runVectorChains(path, x, vectorPairsPerPass, countingChainMap());
        for (int i = 0; i < values; ++i)
            EXPECT_EQ(x[i], vectorChainStart(i) + vectorPairsPerPass) << "value " << i;
    }
}

// Every worker runs at least one pass, each checked; with the window over at once, exactly one.
TEST(cpuVector, everyWorkerRunsCheckedPasses) {
    for (vectorPath path : pathsHere()) {
        for (int workers : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << vectorPathName(path) << " on " << workers << " workers");
            const cpuVectorMeasurement once = measureCpuVector(path, workers, 0);
            EXPECT_TRUE(once.Verified);
            EXPECT_EQ(once.Passes, std::vector<std::int64_t>(size_t(workers), 1));
            ASSERT_GT(once.Seconds, 0);
            EXPECT_DOUBLE_EQ(cpuVectorGflops(path, once),
                             workers * double(vectorFlopsPerPass(path)) / once.Seconds / 1e9);

            const cpuVectorMeasurement window = measureCpuVector(path, workers, 20'000'000);
            EXPECT_TRUE(window.Verified);
            ASSERT_EQ(window.Passes.size(), size_t(workers));
            for (std::int64_t passes : window.Passes)
                EXPECT_GE(passes, 1);
            EXPECT_GE(window.Seconds, 0.02);
            EXPECT_GT(cpuVectorGflops(path, window), 0);
        }
    }
}

// A routine that skips one pair, or whose values come back wrong, leaves no figure.
TEST(cpuVector, aWrongResultGivesNoFigure) {
    const vectorPath path = vectorPathFor(processorRegisters());
    const struct {
        const char* label;
        vectorChainRunner chains;
    } rows[] = {
        {"one pair short",
         [](float* x, std::int64_t pairs, const vectorChainMap& map) { runChainsSse2(x, pairs - 1, map); }},
        {"one value off",
         [](float* x, std::int64_t pairs, const vectorChainMap& map) {
             runChainsSse2(x, pairs, map);
             x[5] += 1;
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        const cpuVectorMeasurement m = measureCpuVector(vectorPath::sse2, 2, 5'000'000, r.chains);
        EXPECT_FALSE(m.Verified);
        EXPECT_EQ(cpuVectorGflops(vectorPath::sse2, m), 0);
        EXPECT_EQ(cpuVectorProcessorGflops(vectorPath::sse2, m), 0);
    }
    // Processor time was counted, but no wall time passed.
    const cpuVectorMeasurement noTime{{100, 100}, true, 0, {0.25, 0.25}, {0.25, 0.25}};
    EXPECT_EQ(cpuVectorGflops(path, noTime), 0);
    EXPECT_EQ(cpuVectorProcessorGflops(path, noTime), 0);
}

// The processor figure is the work per processor-second the workers got, times the workers: on a
// busy PC it stays where an idle PC puts it while the wall-clock figure falls. Each row is two
// workers of 1000 passes; the figure is given as a multiple of the wall-clock one.
TEST(cpuVector, processorFigureCountsTheTimeTheWorkersGot) {
    const struct {
        const char* label;
        double seconds;                       // the whole measurement's wall time
        std::vector<double> processorSeconds; // per worker
        std::vector<double> workerSeconds;    // per worker
        double timesWall;                     // processor figure ÷ wall-clock figure
        double busyShare;
    } rows[] = {
        {"idle", 0.3, {0.3, 0.3}, {0.3, 0.3}, 1, 0},
        {"busy: each worker got half its time", 0.3, {0.15, 0.15}, {0.3, 0.3}, 2, 0.5},
        {"one worker got a third of what the other did", 0.3, {0.3, 0.1}, {0.3, 0.3}, 1.5, 1.0 / 3},
        {"idle, the workers' start-up counted in the wall time", 0.31, {0.3, 0.3}, {0.3, 0.3}, 0.31 / 0.3, 0},
        {"a coarse clock stepped past the wall time", 0.3, {0.3156, 0.3156}, {0.3, 0.3}, 1, 0},
        {"a coarse clock stepped past on one worker, the other got half",
         0.3,
         {0.3156, 0.15},
         {0.3, 0.3},
         0.6 / 0.45,
         0.25},
        {"a clock that did not tick on one worker", 0.3, {0.0, 0.15}, {0.3, 0.3}, 1, 0},
        {"a clock that did not tick at all", 0.3, {0.0, 0.0}, {0.3, 0.3}, 1, 0},
        {"a processor time reading that went backwards", 0.3, {-0.01, 0.3}, {0.3, 0.3}, 1, 0},
        {"no processor times", 0.3, {}, {}, 1, 0},
        {"a processor time for one worker only", 0.3, {0.15}, {0.3}, 1, 0},
        {"worker times that contradict the whole measurement's", 0.1, {0.3, 0.3}, {0.3, 0.3}, 1, 0},
    };
    const vectorPath path = vectorPath::avx2Fma;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        const cpuVectorMeasurement m{{1000, 1000}, true, r.seconds, r.processorSeconds, r.workerSeconds};
        const double wall = 2000 * double(vectorFlopsPerPass(path)) / r.seconds / 1e9;
        EXPECT_DOUBLE_EQ(cpuVectorGflops(path, m), wall);
        EXPECT_NEAR(cpuVectorProcessorGflops(path, m), r.timesWall * wall, 1e-9 * wall);
        EXPECT_NEAR(cpuBusyShare(m), r.busyShare, 1e-12);
    }
    EXPECT_EQ(cpuBusyShare({}), 0);
}

// The check calls the PC busy when its workers got less than 80 % of their wall time.
TEST(cpuVector, busyBelowFourFifthsOfTheWallTime) {
    const struct {
        double got; // of each worker's wall time
        bool busy;
    } rows[] = {{0.5, true}, {0.79, true}, {0.80, false}, {0.81, false}, {1.0, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "the workers got " << r.got << " of their time");
        const cpuVectorMeasurement m{{10, 10}, true, 1.0, {r.got, r.got}, {1.0, 1.0}};
        EXPECT_EQ(cpuWasBusy(cpuBusyShare(m)), r.busy);
    }
    EXPECT_FALSE(cpuWasBusy(cpuBusyThreshold));
    EXPECT_FALSE(cpuWasBusy(0));
}

// Each worker times itself: its thread's processor time is what it got of its own wall time, at
// most one step of the processor clock more at either end (Windows' 15.6 ms tick at the coarsest;
// Wine's is 10 ms). 100 ms lets even those clocks move on a PC busy with other programs.
TEST(cpuVector, workersTimeTheirOwnProcessorTime) {
    constexpr double clockSteps = 2 * 0.015625;
    const vectorPath path = vectorPathFor(processorRegisters());
    const cpuVectorMeasurement m = measureCpuVector(path, 2, 100'000'000);
    ASSERT_TRUE(m.Verified);
    ASSERT_EQ(m.ProcessorSeconds.size(), 2u);
    ASSERT_EQ(m.WorkerSeconds.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(testing::Message() << "worker " << k);
        EXPECT_GT(m.ProcessorSeconds[k], 0);
        EXPECT_LE(m.ProcessorSeconds[k], m.WorkerSeconds[k] + clockSteps);
        EXPECT_LE(m.WorkerSeconds[k], m.Seconds);
    }
    EXPECT_GE(cpuVectorProcessorGflops(path, m), cpuVectorGflops(path, m));
    EXPECT_GE(cpuBusyShare(m), 0);
    EXPECT_LE(cpuBusyShare(m), 1);
}

TEST(cpuVector, checkReportsTheWidestPathWithCheckedFigures) {
    const cpuVectorResult result = cpuVectorBenchmark();
    EXPECT_EQ(result.Path, vectorPathName(vectorPathFor(processorRegisters())));
    EXPECT_GT(result.WallGFLOPS, 0);
    EXPECT_GE(result.GFLOPS, result.WallGFLOPS);
    EXPECT_GE(result.BusyShare, 0);
    EXPECT_LE(result.BusyShare, 1);
}

} // namespace
