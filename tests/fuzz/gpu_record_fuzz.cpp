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
    return text.size() <= 1000 && text.find_first_of("\r\n") == std::string::npos && wellFormedUtf8(text);
}

bool same(const gpuTestOutcome& a, const gpuTestOutcome& b) {
    return std::bit_cast<uint64_t>(a.GFLOPS) == std::bit_cast<uint64_t>(b.GFLOPS) &&
           a.FeatureLevel == b.FeatureLevel && a.ShaderModel == b.ShaderModel &&
           a.DirectMLDevice == b.DirectMLDevice && a.DirectMLError == b.DirectMLError && a.Error == b.Error;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const gpuRecordReading reading = parseGpuTestRecord(text);
    if (!reading.ok) {
        require(!reading.error.empty(), "a refused record has a reason");
        return 0;
    }
    require(reading.error.empty(), "a record that was read has no reason against it");
    const gpuTestOutcome& o = reading.outcome;
    require(std::isfinite(o.GFLOPS) && o.GFLOPS >= 0, "the figure is finite and at least 0");
    for (const std::string* field : {&o.FeatureLevel, &o.ShaderModel, &o.DirectMLError, &o.Error})
        require(oneLine(*field), "every text is one well-formed line of at most 1000 bytes");
    require(o.Error.empty() == (o.GFLOPS > 0), "a figure exactly when there is no error");
    require(o.GFLOPS == 0 || !o.FeatureLevel.empty(), "a figure only with a device");
    require(!o.FeatureLevel.empty() || (!o.DirectMLDevice && o.ShaderModel.empty()),
            "device details only with a device");
    require(!(o.DirectMLDevice && !o.DirectMLError.empty()), "DirectML either created or failed");

    const gpuRecordReading again = parseGpuTestRecord(gpuTestRecord(o));
    require(again.ok, "what was read, written again, is read again");
    require(same(again.outcome, o), "and gives the same outcome");
    return 0;
}
