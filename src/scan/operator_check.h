// The DirectML operators' inputs, the processor's reference and the check of what the card
// computed. Inputs are small integers, so every sum the card forms on the way is an integer far
// below the precision's limit (2^24 in single, 2048 in half precision): whatever order the card
// adds in, the right result is exact, and the reference knows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu_operators.h"

// ---- half precision ----

// IEEE 754 binary16, rounded to nearest, ties to even; NaN stays NaN, too large becomes infinity.
uint16_t halfFromFloat(float value);
float floatFromHalf(uint16_t bits);
// The distance between neighbouring half-precision numbers at this magnitude (2^-24 below 2^-14).
double halfStep(double magnitude);

// A tensor's bytes in the precision, and back.
std::vector<uint8_t> tensorBytesOf(const std::vector<float>& values, tensorPrecision precision);
std::vector<float> tensorValuesOf(const std::vector<uint8_t>& bytes, tensorPrecision precision);

// ---- inputs ----

struct gemmInputs {
    std::vector<float> a, b; // row-major M×K and K×N
};
struct convolutionInputs {
    std::vector<float> input, filter, bias; // C×H×W, F×C×3×3, F
};
// Values in -3 … 3 in single precision, -1 … 1 in half precision (K, and 9·C + 1, at most 2048).
gemmInputs makeGemmInputs(gemmShape shape, tensorPrecision precision);
convolutionInputs makeConvolutionInputs(convolutionShape shape, tensorPrecision precision);

// The largest sizes whose sums stay exact in the precision.
bool gemmExact(gemmShape shape, tensorPrecision precision);
bool convolutionExact(convolutionShape shape, tensorPrecision precision);

// ---- the check ----

// Which output rows are checked: every one when `all`, otherwise a fixed sample (every
// `stride`-th row, the stride at least 16 and large enough that the reference costs at most
// about 2^26 multiply-adds) and always the last row.
std::vector<uint32_t> checkedRows(uint32_t rows, uint64_t multiplyAddsPerRow, bool all);

// Whether a value the card gave counts as the exact `expected`: single precision within 1e-4 of
// the expected value's magnitude (at least 1), half precision within one half-precision step;
// NaN and infinity never.
bool operatorValueRight(float got, double expected, tensorPrecision precision);

// Empty when every checked value is right, otherwise the first wrong one, such as
// "matrix multiply: row 3, column 17 is nan instead of 12". A row of the convolution is one
// output row of one filter (filter × height rows of width values).
std::string checkGemm(gemmShape shape, tensorPrecision precision, const gemmInputs& in,
                      const std::vector<float>& out, bool allRows);
std::string checkConvolution(convolutionShape shape, tensorPrecision precision, const convolutionInputs& in,
                             const std::vector<float>& out, bool allRows);

// ---- sizes ----

inline double gemmFlops(gemmShape s) {
    return 2.0 * s.M * s.K * s.N;
}
inline double convolutionFlops(convolutionShape s) {
    return 2.0 * s.filters * s.channels * 9.0 * s.height * s.width;
}

// The probes, small enough for any card and checked in full.
inline constexpr gemmShape gemmProbeShape{256, 256, 256};
inline constexpr convolutionShape convolutionProbeShape{16, 16, 64, 64};

// One dispatch should take at most this long (Windows resets a driver whose dispatch runs past
// about 2 s), and the timed repeats about this long in all.
inline constexpr double longestDispatchSeconds = 0.1;
inline constexpr double timedSeconds = 0.075;

struct operatorPlan {
    uint32_t size = 0;    // the GEMM's M = K = N, or the convolution's height = width
    uint32_t repeats = 1; // timed executions
};
// From the probe's rate (FLOP per second): the largest size whose dispatch still fits
// longestDispatchSeconds, then repeats that bring the timed work to about timedSeconds.
operatorPlan planGemm(double probeFlopsPerSecond, tensorPrecision precision);
operatorPlan planConvolution(double probeFlopsPerSecond);
gemmShape sizedGemmShape(uint32_t size);
convolutionShape sizedConvolutionShape(uint32_t size);
