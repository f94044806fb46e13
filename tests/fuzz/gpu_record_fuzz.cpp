// The graphics card test's record as the parent reads it from the child (any bytes): either it is
// refused with a reason, or every field is one well-formed line, the whole is consistent, and
// writing the outcome again gives a record that reads back to the very same outcome.
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "scan/gpu_test.h"

namespace {

bool oneLine(const std::string& text) {
    // The limit counts bytes, not characters, and an empty text passes.
    return text.size() <= 1000 && text.find_first_of("\r\n") == std::string::npos && wellFormedUtf8(text);
}

// This is stricter than ==: 0.0 and -0.0 differ, while a NaN equals another with the same bits.
bool sameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Figures are compared by their bits, so a number that loses its last digit when the record is
// written shows up as a difference.
bool same(const gpuTestOutcome& a, const gpuTestOutcome& b) {
    return sameBits(a.GFLOPS, b.GFLOPS) && a.FeatureLevel == b.FeatureLevel &&
           a.ShaderModel == b.ShaderModel && a.DirectMLDevice == b.DirectMLDevice &&
           sameBits(a.DirectMLGemmGFLOPS, b.DirectMLGemmGFLOPS) &&
           sameBits(a.DirectMLConvGFLOPS, b.DirectMLConvGFLOPS) &&
           sameBits(a.DirectMLHalfGemmGFLOPS, b.DirectMLHalfGemmGFLOPS) &&
           sameBits(a.DirectMLHalfConvGFLOPS, b.DirectMLHalfConvGFLOPS) &&
           a.DirectMLVerified == b.DirectMLVerified && a.DirectMLWrongResults == b.DirectMLWrongResults &&
           a.DirectMLError == b.DirectMLError && a.DirectMLHalfError == b.DirectMLHalfError &&
           sameBits(a.DirectMLSetupMs, b.DirectMLSetupMs) && a.Error == b.Error;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const gpuRecordReading reading = parseGpuTestRecord(text);
    // For a refused record only the reason is checked; its outcome is not looked at.
    if (!reading.ok) {
        require(!reading.error.empty(), "a refused record has a reason");
        return 0;
    }
    require(reading.error.empty(), "a record that was read has no reason against it");
    const gpuTestOutcome& o = reading.outcome;
    // Finiteness is tested separately because infinity also satisfies >= 0. The checks below rely
    // on this one: with negative figures and NaN ruled out, a figure is either 0 or positive.
    for (const double figure : {o.GFLOPS, o.DirectMLGemmGFLOPS, o.DirectMLConvGFLOPS,
                                o.DirectMLHalfGemmGFLOPS, o.DirectMLHalfConvGFLOPS, o.DirectMLSetupMs})
        require(std::isfinite(figure) && figure >= 0, "every figure is finite and at least 0");
    for (const std::string* field :
         {&o.FeatureLevel, &o.ShaderModel, &o.DirectMLError, &o.DirectMLHalfError, &o.Error})
        require(oneLine(*field), "every text is one well-formed line of at most 1000 bytes");
    // Comparing the two conditions with == demands both directions: a figure of 0 without an error
    // fails, and so does 12.5 with one.
    require(o.Error.empty() == (o.GFLOPS > 0), "a figure exactly when there is no error");
    // The rules from here on are mostly implications, written as "not the condition, or the
    // consequence". This one reads: if there is a figure, FeatureLevel is not empty.
    require(o.GFLOPS == 0 || !o.FeatureLevel.empty(), "a figure only with a device");
    require(!o.FeatureLevel.empty() || (!o.DirectMLDevice && o.ShaderModel.empty()),
            "device details only with a device");
    require(!o.DirectMLVerified || (o.DirectMLDevice && o.DirectMLError.empty()),
            "verified DirectML has a device and no reason against it");
    // The first line ties verification to both the Gemm and the Conv figure being positive. The
    // rest demands that all four figures are 0 without verification. With Gemm at 850 and Conv at
    // 0 the outcome must be unverified, and then the 850 itself breaks the rule. The two Half
    // figures may be 0 in a verified outcome.
    require(o.DirectMLVerified == (o.DirectMLGemmGFLOPS > 0 && o.DirectMLConvGFLOPS > 0) &&
                (o.DirectMLVerified || (o.DirectMLGemmGFLOPS == 0 && o.DirectMLConvGFLOPS == 0 &&
                                        o.DirectMLHalfGemmGFLOPS == 0 && o.DirectMLHalfConvGFLOPS == 0)),
            "DirectML figures exactly with verified results");
    // Wrong results are narrower than unverified ones: a device may be unverified for another
    // reason, and then only the check below applies.
    require(!o.DirectMLWrongResults || (o.DirectMLDevice && !o.DirectMLVerified && !o.DirectMLError.empty()),
            "wrong results come from a device, unverified, with a reason");
    // Together with the check on verified results above, this means that a device has either
    // verified results or a text in DirectMLError, never both and never neither.
    require(!o.DirectMLDevice || o.DirectMLVerified || !o.DirectMLError.empty(),
            "a device without verified results names its reason");

    // Outcomes are compared rather than bytes, so the input need not be spelled the way
    // gpuTestRecord writes it.
    const gpuRecordReading again = parseGpuTestRecord(gpuTestRecord(o));
    require(again.ok, "what was read, written again, is read again");
    require(same(again.outcome, o), "and gives the same outcome");
    return 0;
}
