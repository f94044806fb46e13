/*
 * Checks matrix multiplies and 3×3 convolutions that were computed elsewhere: it makes the inputs,
 * recomputes chosen output rows on the processor in double precision and reports the first value
 * that is off. The planners turn a probed rate into a size and a repeat count, and the size
 * becomes a shape. From the shape come the input tensors, which tensorBytesOf packs as 32-bit or
 * 16-bit floats; tensorValuesOf unpacks what was read back for the check. The functions share no
 * state, so a check must get the same shape, precision and inputs that produced the output.
 */
#include "scan/operator_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// A small integer in -range … range from an element's index and a tensor's seed: a scrambled
// pattern, so that a card mixing up rows, columns or channels gives other sums.
float smallInteger(uint64_t index, uint64_t seed, int range) {
    // The + 1 keeps index 0 from reducing the first product to zero. Unsigned overflow wraps by
    // definition, so the pattern is the same on every run.
    uint64_t x = (index + 1) * 0x9E3779B97F4A7C15ull ^ seed * 0xC2B2AE3D27D4EB4Full;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    // With range 3 the remainder is 0 to 6 and the result -3 to 3. The remainder becomes an int
    // before the subtraction, because in unsigned arithmetic 0 - 3 would wrap to a huge number.
    return float(int(x % uint64_t(2 * range + 1)) - range);
}

// Half precision gets only -1, 0 and 1, since its sums stop being exact above 2048; gemmExact and
// convolutionExact derive their bounds from this range.
int rangeOf(tensorPrecision precision) {
    return precision == tensorPrecision::single ? 3 : 1;
}

std::vector<float> tensorOf(uint64_t count, uint64_t seed, tensorPrecision precision) {
    std::vector<float> values(count);
    for (uint64_t i = 0; i < count; ++i)
        values[i] = smallInteger(i, seed, rangeOf(precision));
    return values;
}

std::string numberText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : "?";
}

std::string sizeMismatch(const char* what, size_t got, uint64_t wanted) {
    return std::string(what) + ": read back " + std::to_string(got) + " values instead of " +
           std::to_string(wanted);
}

} // namespace

// Rounds to the nearest half-precision value, ties to the even one. 1.0 has the biased exponent
// 127, which becomes 15, so the result is 0x3C00.
uint16_t halfFromFloat(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const uint16_t sign = uint16_t((bits >> 16) & 0x8000);
    const uint32_t exponent = (bits >> 23) & 0xFF, mantissa = bits & 0x7FFFFF;
    if (exponent == 0xFF) return uint16_t(sign | 0x7C00 | (mantissa != 0 ? 0x200 : 0)); // infinity, NaN
    const int e = int(exponent) - 127 + 15;
    // 65536 is the first power of two to land here: 16 + 15 = 31, the exponent reserved for
    // infinity and NaN.
    if (e >= 31) return uint16_t(sign | 0x7C00);
    if (e <= 0) {
        // Subnormal or zero: the mantissa with its hidden bit, shifted into place and rounded.
        if (e < -10) return sign;
        const uint32_t full = mantissa | 0x800000;
        // A subnormal half counts units of 2^-24. For 2^-15, e is 0 and the shift 14, so 0x800000
        // becomes 0x200, which is 512 units.
        const int shift = 14 - e;
        uint32_t half = full >> shift;
        const uint32_t rest = full & ((1u << shift) - 1), halfway = 1u << (shift - 1);
        // Rounding 0x3FF up gives 0x400, which is already the encoding of the smallest normal
        // value, so the carry needs no case of its own.
        if (rest > halfway || (rest == halfway && (half & 1))) ++half;
        return uint16_t(sign | half);
    }
    uint32_t half = (uint32_t(e) << 10) | (mantissa >> 13);
    const uint32_t rest = mantissa & 0x1FFF;
    // 65520 shows the carry: half is 0x7BFF and rest exactly 0x1000, so the odd value rounds up to
    // 0x7C00, infinity.
    if (rest > 0x1000 || (rest == 0x1000 && (half & 1))) ++half; // may carry into infinity: right
    return uint16_t(sign | half);
}

// Needs no rounding, because a float can hold each half-precision value exactly; the sign of zero
// survives too.
float floatFromHalf(uint16_t h) {
    const uint32_t sign = uint32_t(h & 0x8000) << 16, exponent = (h >> 10) & 0x1F, mantissa = h & 0x3FF;
    uint32_t bits = 0;
    if (exponent == 0x1F) {
        bits = sign | 0x7F800000 | (mantissa << 13);
    } else if (exponent != 0) {
        bits = sign | ((exponent - 15 + 127) << 23) | (mantissa << 13);
    } else {
        const float magnitude = std::ldexp(float(mantissa), -24); // subnormal or zero
        return sign ? -magnitude : magnitude;
    }
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The distance between neighbouring half-precision values at this magnitude: 0.5 at 1000, 2 at
// 2048. Below 2^-14 the spacing stays at 2^-24, and the negated comparison sends NaN there as
// well.
double halfStep(double magnitude) {
    magnitude = std::fabs(magnitude);
    if (!(magnitude >= std::ldexp(1.0, -14))) return std::ldexp(1.0, -24);
    return std::ldexp(1.0, std::ilogb(magnitude) - 10);
}

std::vector<uint8_t> tensorBytesOf(const std::vector<float>& values, tensorPrecision precision) {
    std::vector<uint8_t> bytes;
    if (precision == tensorPrecision::single) {
        bytes.resize(values.size() * 4);
        if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
        return bytes;
    }
    bytes.resize(values.size() * 2);
    for (size_t i = 0; i < values.size(); ++i) {
        const uint16_t h = halfFromFloat(values[i]);
        std::memcpy(bytes.data() + 2 * i, &h, 2);
    }
    return bytes;
}

// Bytes that do not fill a whole element at the end are dropped. A short read-back thus yields
// fewer values, which the checks report as a size mismatch.
std::vector<float> tensorValuesOf(const std::vector<uint8_t>& bytes, tensorPrecision precision) {
    std::vector<float> values;
    if (precision == tensorPrecision::single) {
        values.resize(bytes.size() / 4);
        if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * 4);
        return values;
    }
    values.resize(bytes.size() / 2);
    for (size_t i = 0; i < values.size(); ++i) {
        uint16_t h = 0;
        std::memcpy(&h, bytes.data() + 2 * i, 2);
        values[i] = floatFromHalf(h);
    }
    return values;
}

// Each tensor has its own seed, so A and B differ even at equal sizes. Widening the first factor
// makes the product 64-bit before it can overflow.
gemmInputs makeGemmInputs(gemmShape s, tensorPrecision precision) {
    return {tensorOf(uint64_t(s.M) * s.K, 1, precision), tensorOf(uint64_t(s.K) * s.N, 2, precision)};
}

convolutionInputs makeConvolutionInputs(convolutionShape s, tensorPrecision precision) {
    return {tensorOf(uint64_t(s.channels) * s.height * s.width, 3, precision),
            tensorOf(uint64_t(s.filters) * s.channels * 9, 4, precision), tensorOf(s.filters, 5, precision)};
}

// True when the worst possible sum is still an integer the format holds exactly: up to 2^24 in
// single and 2^11 in half precision. K = 2048 in half precision reaches 2048 × 1 × 1 and just
// passes.
bool gemmExact(gemmShape s, tensorPrecision precision) {
    const double largest = double(s.K) * rangeOf(precision) * rangeOf(precision);
    return largest <= (precision == tensorPrecision::single ? 16777216.0 : 2048.0);
}

bool convolutionExact(convolutionShape s, tensorPrecision precision) {
    const double r = rangeOf(precision);
    const double largest = 9.0 * s.channels * r * r + r;
    return largest <= (precision == tensorPrecision::single ? 16777216.0 : 2048.0);
}

// Picks the rows to recompute, in ascending order and without duplicates. A 2048 matrix multiply
// costs 4194304 multiply-adds per row, so the budget of 2^26 affords 16 rows; the stride is 128,
// and the last row makes it 17.
std::vector<uint32_t> checkedRows(uint32_t rows, uint64_t multiplyAddsPerRow, bool all) {
    std::vector<uint32_t> picked;
    if (rows == 0) return picked;
    uint64_t stride = 1;
    if (!all) {
        const uint64_t budget = uint64_t(1) << 26;
        const uint64_t affordable = std::max<uint64_t>(1, budget / std::max<uint64_t>(1, multiplyAddsPerRow));
        stride = std::max<uint64_t>(16, (rows + affordable - 1) / affordable);
    }
    // The 64-bit counter cannot wrap when the stride carries it past the largest 32-bit row
    // number.
    for (uint64_t r = 0; r < rows; r += stride)
        picked.push_back(uint32_t(r));
    // Row 0 is always in the list, so back() is valid here.
    if (picked.back() != rows - 1) picked.push_back(rows - 1);
    return picked;
}

// Single precision may be off by one part in 10000, or by 0.0001 where the expected value is below
// 1; half precision by one step of its format, 0.5 at 1000.
bool operatorValueRight(float got, double expected, tensorPrecision precision) {
    if (!std::isfinite(got)) return false;
    const double tolerance =
        precision == tensorPrecision::single ? 1e-4 * std::max(1.0, std::fabs(expected)) : halfStep(expected);
    return std::fabs(double(got) - expected) <= tolerance;
}

// Returns an empty string when all the checked rows are right. Extra values at the end of the
// output are ignored, but the inputs are indexed without a size check and must match the shape.
std::string checkGemm(gemmShape s, tensorPrecision precision, const gemmInputs& in,
                      const std::vector<float>& out, bool allRows) {
    const uint64_t count = uint64_t(s.M) * s.N;
    if (out.size() < count) return sizeMismatch("matrix multiply", out.size(), count);
    std::vector<double> row(s.N);
    for (const uint32_t i : checkedRows(s.M, uint64_t(s.K) * s.N, allRows)) {
        std::fill(row.begin(), row.end(), 0.0);
        // Adds whole rows of B scaled by one element of A, so memory is read in sequence rather
        // than down B's columns.
        for (uint32_t k = 0; k < s.K; ++k) {
            const double a = in.a[uint64_t(i) * s.K + k];
            if (a == 0) continue;
            const float* b = &in.b[uint64_t(k) * s.N];
            for (uint32_t j = 0; j < s.N; ++j)
                row[j] += a * b[j];
        }
        for (uint32_t j = 0; j < s.N; ++j) {
            const float got = out[uint64_t(i) * s.N + j];
            if (!operatorValueRight(got, row[j], precision))
                return "matrix multiply: row " + std::to_string(i) + ", column " + std::to_string(j) +
                       " is " + numberText(got) + " instead of " + numberText(row[j]);
        }
    }
    return {};
}

std::string checkConvolution(convolutionShape s, tensorPrecision precision, const convolutionInputs& in,
                             const std::vector<float>& out, bool allRows) {
    const uint64_t count = uint64_t(s.filters) * s.height * s.width;
    if (out.size() < count) return sizeMismatch("convolution", out.size(), count);
    const uint32_t rows = s.filters * s.height;
    std::vector<double> row(s.width);
    for (const uint32_t r : checkedRows(rows, uint64_t(s.width) * s.channels * 9, allRows)) {
        // Output rows are numbered through all filters: with height 64, row 130 is row 2 of filter
        // 2. A height of 0 gives no rows, so this never divides by zero.
        const uint32_t f = r / s.height, y = r % s.height;
        // The filter's bias enters each sum once, as its starting value.
        std::fill(row.begin(), row.end(), double(in.bias[f]));
        for (uint32_t c = 0; c < s.channels; ++c)
            for (int ky = 0; ky < 3; ++ky) {
                const int64_t sy = int64_t(y) + ky - 1; // padding 1: outside the plane counts as 0
                if (sy < 0 || sy >= int64_t(s.height)) continue;
                const float* plane = &in.input[(uint64_t(c) * s.height + uint64_t(sy)) * s.width];
                for (int kx = 0; kx < 3; ++kx) {
                    const double w =
                        in.filter[((uint64_t(f) * s.channels + c) * 3 + uint64_t(ky)) * 3 + uint64_t(kx)];
                    if (w == 0) continue;
                    for (uint32_t x = 0; x < s.width; ++x) {
                        // The kernel is applied unflipped and centred: kx 0, 1 and 2 read the left
                        // neighbour, the pixel itself and the right neighbour.
                        const int64_t sx = int64_t(x) + kx - 1;
                        if (sx >= 0 && sx < int64_t(s.width)) row[x] += w * plane[sx];
                    }
                }
            }
        for (uint32_t x = 0; x < s.width; ++x) {
            const float got = out[(uint64_t(f) * s.height + y) * s.width + x];
            if (!operatorValueRight(got, row[x], precision))
                return "convolution: filter " + std::to_string(f) + ", row " + std::to_string(y) +
                       ", column " + std::to_string(x) + " is " + numberText(got) + " instead of " +
                       numberText(row[x]);
        }
    }
    return {};
}

namespace {

// The largest of the sizes whose work at this rate fits one dispatch, and its repeats.
operatorPlan plan(const std::vector<uint32_t>& sizes, double flopsPerSecond, double (*flopsAt)(uint32_t)) {
    operatorPlan p{sizes.front(), 1};
    // Written as a negation so that a NaN rate also ends with the smallest size and one repeat.
    if (!(flopsPerSecond > 0)) return p;
    // The last size that fits wins, so the list must be ascending. If none fits, the smallest
    // stays.
    for (const uint32_t size : sizes)
        if (flopsAt(size) / flopsPerSecond <= longestDispatchSeconds) p.size = size;
    const double one = flopsAt(p.size) / flopsPerSecond;
    // The floor of 1e-9 prevents a division by zero when the rate is infinite. At 64 repeats the
    // timed work may stay short of timedSeconds.
    p.repeats = uint32_t(std::clamp(std::ceil(timedSeconds / std::max(one, 1e-9)), 1.0, 64.0));
    return p;
}

} // namespace

gemmShape sizedGemmShape(uint32_t size) {
    return {size, size, size};
}

convolutionShape sizedConvolutionShape(uint32_t size) {
    return {64, 64, size, size};
}

operatorPlan planGemm(double probeFlopsPerSecond, tensorPrecision precision) {
    // Half precision stays at K ≤ 2048, where its sums are exact.
    std::vector<uint32_t> sizes{256, 384, 512, 768, 1024, 1536, 2048};
    if (precision == tensorPrecision::single) sizes.insert(sizes.end(), {3072, 4096});
    return plan(sizes, probeFlopsPerSecond, [](uint32_t n) { return gemmFlops(sizedGemmShape(n)); });
}

// Takes no precision because the plane size does not affect exactness: at 64 channels the largest
// half-precision sum is 9 × 64 + 1 = 577, well under 2048.
operatorPlan planConvolution(double probeFlopsPerSecond) {
    return plan({32, 48, 64, 96, 128, 192, 256, 384, 512}, probeFlopsPerSecond,
                [](uint32_t n) { return convolutionFlops(sizedConvolutionShape(n)); });
}
