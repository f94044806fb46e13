// The DirectML operators' side on the processor: half precision, the exact references, the
// tolerances, the sampled check, and the sizes planned from a probe.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scan/operator_check.h"

namespace {

// Two rows are ties that must go to the even neighbour. Halves between 2048 and 4096 are 2 apart,
// so 2049 falls back to 2048 (0x6800) while 2051 goes up to 2052 (0x6802). 65520 is the tie above
// the largest half, 65504, and becomes infinity.
TEST(halfPrecision, convertsAndRoundsToNearestEven) {
    struct row {
        float value;
        uint16_t bits;
    };
    for (const row& c :
         {row{0.0f, 0x0000}, row{-0.0f, 0x8000}, row{1.0f, 0x3C00}, row{-2.0f, 0xC000}, row{0.1f, 0x2E66},
          row{65504.0f, 0x7BFF}, row{65520.0f, 0x7C00}, row{1e9f, 0x7C00}, row{std::ldexp(1.0f, -24), 0x0001},
          row{std::ldexp(1.0f, -26), 0x0000}, row{2049.0f, 0x6800}, row{2051.0f, 0x6802},
          row{-std::numeric_limits<float>::infinity(), 0xFC00}}) {
        SCOPED_TRACE(c.value);
        // Comparing bits tells -0 from 0, which a comparison of floats would not.
        EXPECT_EQ(halfFromFloat(c.value), c.bits);
    }
    // NaN has many bit patterns and never equals itself, so the round trip is asked only whether
    // it is still NaN.
    EXPECT_TRUE(std::isnan(floatFromHalf(halfFromFloat(std::nanf("")))));
    // Every half-precision number comes back as itself.
    for (uint32_t bits = 0; bits < 0x10000; ++bits) {
        // The counter has 32 bits because a uint16_t would wrap at 0xFFFF and the loop would never
        // end.
        const float value = floatFromHalf(uint16_t(bits));
        if (std::isnan(value)) continue;
        // ASSERT stops at the first mismatch; EXPECT could print tens of thousands of them.
        ASSERT_EQ(halfFromFloat(value), bits) << bits;
    }
}

// Single precision allows 1e-4 of the expected magnitude: at 10000 that is 1, so 0.5 off passes
// and 2 off fails. Half precision allows one step between neighbouring halves.
TEST(operatorCheck, toleranceByPrecision) {
    struct row {
        const char* name;
        float got;
        double expected;
        tensorPrecision precision;
        bool right;
    };
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    for (const row& c : {
             row{"exact", 12, 12, tensorPrecision::single, true},
             row{"within 1e-4 of the magnitude", 10000.5f, 10000, tensorPrecision::single, true},
             row{"beyond it", 10002, 10000, tensorPrecision::single, false},
             row{"small values: 1e-4 absolute", 0.00009f, 0, tensorPrecision::single, true},
             row{"NaN", nan, 12, tensorPrecision::single, false},
             row{"infinity", inf, 1e30, tensorPrecision::single, false},
             row{"one half step at 1000 (0.5)", 1000.5f, 1000, tensorPrecision::half, true},
             row{"two half steps", 1001, 1000, tensorPrecision::half, false},
             row{"one half step at 2048 (2)", 2050, 2048, tensorPrecision::half, true},
             row{"half NaN", nan, 0, tensorPrecision::half, false},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(operatorValueRight(c.got, c.expected, c.precision), c.right);
    }
    EXPECT_EQ(halfStep(0), std::ldexp(1.0, -24));
    EXPECT_EQ(halfStep(1), std::ldexp(1.0, -10));
    // The step depends on the magnitude alone: 3000 lies between 2^11 and 2^12, and ten fraction
    // bits give 2^(11-10) = 2.
    EXPECT_EQ(halfStep(-3000), 2.0);
}

// The matrix multiply in the plainest form, for the test's own reference.
std::vector<float> multiplied(gemmShape s, const gemmInputs& in) {
    // Matrices are stored row by row: a is M by K, b is K by N and the result M by N. Widening
    // before the multiplication keeps the product from wrapping in 32 bits on a 64-bit build.
    std::vector<float> out(size_t(s.M) * s.N);
    for (uint32_t i = 0; i < s.M; ++i)
        for (uint32_t j = 0; j < s.N; ++j) {
            float sum = 0;
            for (uint32_t k = 0; k < s.K; ++k)
                sum += in.a[size_t(i) * s.K + k] * in.b[size_t(k) * s.N + j];
            out[size_t(i) * s.N + j] = sum;
        }
    return out;
}

TEST(operatorCheck, aRightMatrixMultiplyPassesAndOneWrongValueIsNamed) {
    // The order is M, K, N, so the result has 40 rows of 8 columns.
    const gemmShape s{40, 24, 8};
    for (const tensorPrecision precision : {tensorPrecision::single, tensorPrecision::half}) {
        const gemmInputs in = makeGemmInputs(s, precision);
        const std::vector<float> right = multiplied(s, in);
        EXPECT_EQ(checkGemm(s, precision, in, right, true), "");
        // As the card would give it back in that precision.
        EXPECT_EQ(
            checkGemm(s, precision, in, tensorValuesOf(tensorBytesOf(right, precision), precision), true),
            "");

        std::vector<float> wrong = right;
        // Index 3 * 8 + 5 = 29 is the cell that the message must name as row 3, column 5.
        wrong[3 * s.N + 5] += 1;
        // The casts to int match the message's whole numbers; std::to_string of a float would add
        // six decimals.
        EXPECT_EQ(checkGemm(s, precision, in, wrong, true),
                  "matrix multiply: row 3, column 5 is " + std::to_string(int(wrong[3 * s.N + 5])) +
                      " instead of " + std::to_string(int(right[3 * s.N + 5])));
        // A sample checks every 16th row and the last: row 3 is not among them, row 39 is.
        EXPECT_EQ(checkGemm(s, precision, in, wrong, false), "");
        wrong = right;
        wrong.back() = std::nanf("");
        EXPECT_NE(checkGemm(s, precision, in, wrong, false).find("row 39, column 7 is nan"),
                  std::string::npos);
        EXPECT_EQ(checkGemm(s, precision, in, std::vector<float>(10), true),
                  "matrix multiply: read back 10 values instead of 320");
    }
}

TEST(operatorCheck, convolutionPadsWithZeroAndAddsTheBias) {
    // One 3×3 plane of ones and one filter of ones: a corner sees 4 inputs, an edge 6, the centre 9.
    const convolutionShape s{1, 1, 3, 3};
    convolutionInputs in{std::vector<float>(9, 1), std::vector<float>(9, 1), {2}};
    // The bias of 2 comes on top of the counts: 4 + 2 = 6 in a corner, 6 + 2 = 8 on an edge, 9 + 2
    // = 11 in the centre.
    const std::vector<float> right{6, 8, 6, 8, 11, 8, 6, 8, 6};
    EXPECT_EQ(checkConvolution(s, tensorPrecision::single, in, right, true), "");
    std::vector<float> wrong = right;
    wrong[4] = 9; // no bias
    EXPECT_EQ(checkConvolution(s, tensorPrecision::single, in, wrong, true),
              "convolution: filter 0, row 1, column 1 is 9 instead of 11");
    // All nine values are wrong here, and the message names the first of them.
    std::vector<float> zeros(9, 0.0f); // what a dropped binding gives
    EXPECT_EQ(checkConvolution(s, tensorPrecision::half, in, zeros, true),
              "convolution: filter 0, row 0, column 0 is 0 instead of 6");
}

TEST(operatorCheck, inputsStayWhereEverySumIsExact) {
    // A half holds every whole number up to 2048 but not 2049, so K may reach 2048 and no further.
    EXPECT_TRUE(gemmExact({1, 2048, 1}, tensorPrecision::half));
    EXPECT_FALSE(gemmExact({1, 2049, 1}, tensorPrecision::half));
    EXPECT_TRUE(gemmExact({1, 4096, 1}, tensorPrecision::single));
    EXPECT_TRUE(convolutionExact(sizedConvolutionShape(512), tensorPrecision::half));
    EXPECT_FALSE(convolutionExact({228, 1, 8, 8}, tensorPrecision::half));
    // Every size the plans can choose.
    for (const double rate : {1e6, 1e9, 1e11, 1e13, 1e15}) {
        EXPECT_TRUE(
            gemmExact(sizedGemmShape(planGemm(rate, tensorPrecision::half).size), tensorPrecision::half));
        EXPECT_TRUE(
            gemmExact(sizedGemmShape(planGemm(rate, tensorPrecision::single).size), tensorPrecision::single));
        EXPECT_TRUE(
            convolutionExact(sizedConvolutionShape(planConvolution(rate).size), tensorPrecision::half));
    }
    const gemmInputs in = makeGemmInputs({4, 4, 4}, tensorPrecision::half);
    for (const float v : in.a)
        EXPECT_TRUE(v == -1 || v == 0 || v == 1) << v;
}

TEST(operatorCheck, sampledRowsBoundTheReferencesWork) {
    EXPECT_EQ(checkedRows(4, 1, true), (std::vector<uint32_t>{0, 1, 2, 3}));
    // Cheap rows are still taken in steps of 16; the last row, 39, is added because the steps miss
    // it.
    EXPECT_EQ(checkedRows(40, 1, false), (std::vector<uint32_t>{0, 16, 32, 39}));
    // 4096² multiply-adds a row: four rows fit 2^26, so every 1024th and the last.
    EXPECT_EQ(checkedRows(4096, 4096ull * 4096, false), (std::vector<uint32_t>{0, 1024, 2048, 3072, 4095}));
}

TEST(operatorCheck, plansFromTheProbesRate) {
    struct row {
        const char* name;
        double rate;
        tensorPrecision precision;
        operatorPlan gemm;
    };
    // The label's 0.1 s counts a multiply-add as two operations: 2 * 512³ / 2.7e9 is about 0.099
    // s.
    for (const row& c : {
             row{"no rate: the smallest, once", 0, tensorPrecision::single, {256, 1}},
             row{"slower than the smallest fits", 1e8, tensorPrecision::single, {256, 1}},
             row{"lavapipe: 512³ in 0.1 s", 2.7e9, tensorPrecision::single, {512, 1}},
             row{"a large card", 2e13, tensorPrecision::single, {4096, 11}},
             row{"a large card, half precision stops at 2048", 2e13, tensorPrecision::half, {2048, 64}},
         }) {
        SCOPED_TRACE(c.name);
        const operatorPlan p = planGemm(c.rate, c.precision);
        EXPECT_EQ(p.size, c.gemm.size);
        EXPECT_EQ(p.repeats, c.gemm.repeats);
        // A rate of 0 has no duration to compare. At a very slow rate even the probe's shape can
        // exceed the longest dispatch, so the bound is then the probe's own time.
        if (c.rate > 0)
            EXPECT_LE(gemmFlops(sizedGemmShape(p.size)) / c.rate,
                      std::max(longestDispatchSeconds, gemmFlops(gemmProbeShape) / c.rate));
    }
    const operatorPlan conv = planConvolution(2.7e9);
    EXPECT_LE(convolutionFlops(sizedConvolutionShape(conv.size)) / 2.7e9, longestDispatchSeconds);
}

} // namespace
