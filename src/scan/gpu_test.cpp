/*
 * Measures a graphics card in a child process and brings the result back as text. testGraphicsCard
 * starts this same program through runGraphicsCardTest; the child enters at
 * runGraphicsCardTestChild, measures with measureGraphicsCard and prints gpuTestRecord's lines.
 * The parent reads them with parseGpuTestRecord, which refuses an incomplete or contradictory
 * record, so the writer and the reader must change together. A hanging or crashing driver thus
 * ends as an Error text in the parent's outcome.
 */
#include "scan/gpu_test.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/gpu_compute.h"
#include "platform/process.h"
#include "platform/standard_streams.h"
#include "scan/directml_measure.h"
#include "text/utf8.h"

namespace {

// Compared as a whole line by parseGpuTestRecord, so a record with another header is refused
// before its keys are read.
constexpr std::string_view recordHeader = "tonvelo-gpu-test 2";
constexpr size_t longestRecord = 8192;
constexpr size_t longestValue = 1000;

// A line break inside a value would start a new line of the record, so it becomes a space.
// Sanitizing comes last because the cut counts bytes and can fall inside a multi-byte character.
std::string oneLine(std::string_view text) {
    std::string line(text.substr(0, longestValue));
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return sanitizeUtf8(line);
}

// Without a precision, to_chars writes the shortest text that reads back as the same double, so a
// figure crosses the process border unchanged. Infinity and NaN come out as words, which the
// reader refuses for figures.
std::string numberText(double value) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : "0";
}

// "11_0" … "12_2", "5_1" … "6_7": one or two digits, an underscore, one digit.
bool isLevel(std::string_view text) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.size() == 3) return digit(text[0]) && text[1] == '_' && digit(text[2]);
    return text.size() == 4 && digit(text[0]) && digit(text[1]) && text[2] == '_' && digit(text[3]);
}

// Applies the same choice between timestamps and fence as the DirectML operators, so both kinds of
// figure rest on one rule.
double runSeconds(const gpuComputeRun& run) {
    return measuredSeconds(run.timestampSeconds, run.fenceSeconds);
}

// The compute shader's probe: runs of growing length until one takes probeLongEnoughSeconds, each
// aimed at probeAimSeconds from the one before and grown by probeLeastGrowth to probeMostGrowth
// times, at most probeRuns of them; the first aims at probeFirstAimSeconds from one iteration.
constexpr double probeFirstAimSeconds = 0.02;
constexpr double probeLongEnoughSeconds = 0.03;
// Twice the length that ends the probe, so a run that takes only half the time aimed at is still
// long enough.
constexpr double probeAimSeconds = 0.06;
// At least doubling also keeps the loop counts of successive runs different.
constexpr double probeLeastGrowth = 2;
// Limits how far one misleadingly short run can push the next one: after 8 loops come 64 at the
// most.
constexpr double probeMostGrowth = 8;
// Counts the growing runs only; the single iteration before them is extra.
constexpr int probeRuns = 6;
// A run's time is never taken as less than this: a driver's zero would divide by nothing.
constexpr double shortestRunSeconds = 1e-7;

gpuTestOutcome failedChild(std::string reason) {
    gpuTestOutcome outcome;
    outcome.Error = "GPU test failed: " + reason;
    return outcome;
}

} // namespace

// The sum over a thread's chains, where chain c begins at start + c and gains 1 with each
// multiply-add. With 4 chains, a start of 3, 2 loops and 5 multiply-adds per loop it would be 12 +
// 6 + 40 = 58.
float expectedGpuValue(uint32_t thread, uint32_t loops) {
    // The mask bounds the start value, which keeps the sum small; threads that agree in the masked
    // bits expect the same result.
    const uint64_t start = thread & gpuStartMask;
    const uint64_t chains = gpuChainsPerThread;
    const uint64_t sum =
        chains * start + chains * (chains - 1) / 2 + chains * uint64_t(loops) * gpuMultiplyAddsPerLoop;
    return float(sum); // below 2^24 for every loop count the dispatches use: exact
}

// Returns an empty text when all values are right, otherwise the reason, naming the first wrong
// thread.
std::string checkGpuValues(const std::vector<float>& values, uint32_t threads, uint32_t loops) {
    // Must come first, because the loop below indexes the values by thread number.
    if (values.size() != threads)
        return "read back " + std::to_string(values.size()) + " values instead of " + std::to_string(threads);
    for (uint32_t t = 0; t < threads; ++t) {
        const float expected = expectedGpuValue(t, loops);
        // Compared as numbers, so a NaN is wrong too.
        if (!(values[t] == expected))
            return "wrong result from thread " + std::to_string(t) + ": " + numberText(values[t]) +
                   " instead of " + numberText(expected);
    }
    return {};
}

gpuWorkSplit splitGpuWork(double totalLoops) {
    // The negated test sends a NaN here too, along with anything below one loop.
    if (!(totalLoops >= 1)) return {1, 1};
    // A few seconds of dispatches at the most, even on a card that the probe measured wrongly.
    const double total = std::min(totalLoops, 4096.0 * gpuMaxLoopsPerDispatch);
    // Both roundings go up, so no work is lost and the loops still stay within the limit. If the
    // limit were 1000, a total of 2500 would need 3 dispatches of 834 loops, 2502 in all.
    const double dispatches = std::ceil(total / gpuMaxLoopsPerDispatch);
    return {uint32_t(std::ceil(total / dispatches)), uint32_t(dispatches)};
}

// DirectML is measured first and the compute shader afterwards, on the same device. The two report
// separately: a DirectML failure goes to DirectMLError and does not keep the compute test from
// running, while Error and GFLOPS belong to the compute test.
gpuTestOutcome measureGraphicsCard(pciIds ids) {
    gpuTestOutcome outcome;
    const gpuDeviceOpening opening = openGpuDevice(ids.vendorId, ids.deviceId);
    if (opening.device == nullptr) {
        outcome.Error = "no usable Direct3D 12 device: " + opening.error;
        return outcome;
    }
    outcome.FeatureLevel = opening.featureLevel;
    outcome.ShaderModel = opening.shaderModel;
    outcome.DirectMLError = createDirectMLDevice(opening.device);
    // An empty text from createDirectMLDevice means success, and measureDirectMLOperators may only
    // be called after that.
    outcome.DirectMLDevice = outcome.DirectMLError.empty();
    if (outcome.DirectMLDevice) {
        const directMLFigures f = measureDirectMLOperators(opening.device);
        outcome.DirectMLGemmGFLOPS = f.GemmGFLOPS;
        outcome.DirectMLConvGFLOPS = f.ConvGFLOPS;
        outcome.DirectMLHalfGemmGFLOPS = f.HalfGemmGFLOPS;
        outcome.DirectMLHalfConvGFLOPS = f.HalfConvGFLOPS;
        outcome.DirectMLVerified = f.Verified;
        outcome.DirectMLWrongResults = f.WrongResults;
        // Replaces the text that was empty up to here, so a measurement failure appears in the
        // same field as a failed creation.
        outcome.DirectMLError = f.Error;
        outcome.DirectMLHalfError = f.HalfError;
        outcome.DirectMLSetupMs = f.SetupMs;
    }

    const uint32_t threads = gpuTestGroups * gpuThreadsPerGroup;
    // One run, checked; an error or a wrong value ends the measurement.
    const auto checkedRun = [&](uint32_t loops, uint32_t dispatches, gpuComputeRun& run) {
        run = runGpuCompute(opening.device, gpuTestGroups, loops, dispatches);
        // The values are looked at only after a run without an error, and a wrong value is then
        // treated like a failed run. The caller needs to test just the returned flag;
        // outcome.Error already holds the reason.
        if (run.error.empty()) run.error = checkGpuValues(run.values, threads, loops);
        if (!run.error.empty()) outcome.Error = "compute test: " + run.error;
        return run.error.empty();
    };
    // The probe: one loop iteration, which warms the card up, then runs of growing length until
    // one takes at least 30 ms, whose time per loop sizes the timed run. A short run's time says
    // little: the first dispatch can include compiling the shader, and every dispatch has a cost
    // of its own (under Wine on lavapipe about 10 ms against 2.5 ms per loop iteration; a timed
    // run sized by one short run took a quarter of its target). Loop counts differ from run to
    // run, so a value left over from an earlier run is never taken for a right one.
    gpuComputeRun run;
    // The counts used so far, beginning with the single iteration; the timed run must avoid them
    // all.
    std::vector<uint32_t> loopCounts{1};
    if (checkedRun(1, 1, run)) {
        const double most = gpuMaxLoopsPerDispatch;
        double probeSeconds = std::max(runSeconds(run), shortestRunSeconds);
        // If one iteration took 2.5 ms, 0.02 / 0.0025 gives 8 loops. At 12.5 ms the quotient is
        // 1.6 and is raised to 2.
        uint32_t loops = uint32_t(std::clamp(probeFirstAimSeconds / probeSeconds, probeLeastGrowth, most));
        // The run itself sits in the loop condition, so a failed run leaves the loop before its
        // time or loop count is recorded.
        for (int probe = 0; probe < probeRuns && checkedRun(loops, 1, run); ++probe) {
            probeSeconds = std::max(runSeconds(run), shortestRunSeconds);
            // Recorded together with probeSeconds, so the last count and that time belong to the
            // same run when the timed run is sized.
            loopCounts.push_back(loops);
            if (probeSeconds >= probeLongEnoughSeconds || loops == gpuMaxLoopsPerDispatch) break;
            // Scales by the time just measured: 8 loops in 0.02 s lead to 24. Had they taken
            // 0.0048 s, the result of 100 would be cut to 64 on the next line.
            const double next = std::max(loops * probeAimSeconds / probeSeconds, probeLeastGrowth * loops);
            loops = uint32_t(std::min({next, probeMostGrowth * loops, most}));
        }
        // Takes the time per loop as constant: 64 loops in 0.04 s make 1600 loops for each second
        // of the target.
        gpuWorkSplit timed = splitGpuWork(gpuTestTargetSeconds * loopCounts.back() / probeSeconds);
        if (timed.loops == 1 && timed.dispatches == 1) timed.dispatches = 2;
        while (std::find(loopCounts.begin(), loopCounts.end(), timed.loops) != loopCounts.end())
            timed.loops += timed.loops < gpuMaxLoopsPerDispatch ? 1 : -1;
        // A growing run that failed has left its reason in Error, and no timed run follows it.
        if (outcome.Error.empty() && checkedRun(timed.loops, timed.dispatches, run)) {
            const double seconds = runSeconds(run);
            // Counted from the loops and dispatches actually sent, after the adjustments above.
            // Starting with a double keeps the product out of 32-bit arithmetic, and the 2.0
            // counts a multiply-add as two operations.
            const double flops = double(threads) * timed.loops * timed.dispatches * gpuChainsPerThread *
                                 gpuMultiplyAddsPerLoop * 2.0;
            // Unlike the probe, the timed run gets no shortest time put in its place: a zero
            // becomes an error instead of an enormous figure. The outcome thus holds either a
            // figure or a reason, as parseGpuTestRecord demands.
            if (seconds > 0)
                outcome.GFLOPS = flops / seconds / 1e9;
            else
                outcome.Error = "compute test: no time measured";
        }
    }
    // Reached after failed runs as well, since those skip ahead instead of returning.
    closeGpuDevice(opening.device);
    return outcome;
}

std::optional<pciIds> parseGpuTestIds(std::string_view text) {
    const auto hex = [](std::string_view part, uint32_t& value) {
        // from_chars takes upper and lower case but no "0x", and stops at the first other
        // character, so the end is compared too. "12ab:00f0" gives 0x12AB and 0x00F0.
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value, 16);
        return part.size() == 4 && error == std::errc() && end == part.data() + part.size();
    };
    pciIds ids;
    // The length is tested first, so that the colon's position and both parts exist when they are
    // read.
    if (text.size() != 9 || text[4] != ':' || !hex(text.substr(0, 4), ids.vendorId) ||
        !hex(text.substr(5), ids.deviceId))
        return std::nullopt;
    return ids;
}

// The exit status tells only whether a record was delivered: 2 for unusable arguments, 1 when
// writing failed, 0 otherwise. A failed measurement also ends with 0, its reason being in the
// record.
int runGraphicsCardTestChild(const std::vector<std::string>& arguments) {
    const std::optional<pciIds> ids = arguments.size() == 3 ? parseGpuTestIds(arguments[2]) : std::nullopt;
    if (!ids) return 2;
    return writeStandardStream(standardStream::output, gpuTestRecord(measureGraphicsCard(*ids))).empty() ? 0
                                                                                                         : 1;
}

// Writes all keys even when their values are empty or zero, because the reader refuses a record in
// which one is missing.
std::string gpuTestRecord(const gpuTestOutcome& o) {
    std::string text(recordHeader);
    text += "\ngflops=" + numberText(o.GFLOPS);
    text += "\nfeature_level=" + oneLine(o.FeatureLevel);
    text += "\nshader_model=" + oneLine(o.ShaderModel);
    text += std::string("\ndirectml=") + (o.DirectMLDevice ? "1" : "0");
    text += "\ndirectml_error=" + oneLine(o.DirectMLError);
    text += std::string("\ndirectml_verified=") + (o.DirectMLVerified ? "1" : "0");
    text += std::string("\ndirectml_wrong=") + (o.DirectMLWrongResults ? "1" : "0");
    text += "\ndirectml_gemm_gflops=" + numberText(o.DirectMLGemmGFLOPS);
    text += "\ndirectml_conv_gflops=" + numberText(o.DirectMLConvGFLOPS);
    text += "\ndirectml_half_gemm_gflops=" + numberText(o.DirectMLHalfGemmGFLOPS);
    text += "\ndirectml_half_conv_gflops=" + numberText(o.DirectMLHalfConvGFLOPS);
    text += "\ndirectml_half_error=" + oneLine(o.DirectMLHalfError);
    text += "\ndirectml_setup_ms=" + numberText(o.DirectMLSetupMs);
    text += "\nerror=" + oneLine(o.Error);
    text += '\n';
    return text;
}

// Checks from the outside in: size and encoding, lines, keys, numbers and flags, and finally
// whether the fields agree with each other. A refusal can leave the outcome partly filled, so
// callers must look at ok before using it.
gpuRecordReading parseGpuTestRecord(std::string_view text) {
    gpuRecordReading reading;
    const auto refuse = [&](std::string reason) {
        reading.error = std::move(reason);
        return reading;
    };
    if (text.size() > longestRecord)
        return refuse("record longer than " + std::to_string(longestRecord) + " bytes");
    // Text that sanitizing would alter is refused rather than repaired.
    if (sanitizeUtf8(text) != text) return refuse("record is not UTF-8");
    std::vector<std::string_view> lines;
    // A final line break adds no empty line, because start then equals the size. An empty line
    // further up is kept and later refused for having no '='.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Accepts lines that end in CR LF as well as LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A carriage return anywhere else would break the value's line where it is shown.
        if (line.find('\r') != std::string_view::npos)
            return refuse("line " + std::to_string(lines.size() + 1) + " holds a carriage return");
        lines.push_back(line);
        start = end + 1;
    }
    if (lines.empty() || lines[0] != recordHeader) return refuse("no record header");

    gpuTestOutcome& o = reading.outcome;
    // Ties a key to the string that receives its value; seen serves to find both repeated and
    // missing keys.
    struct field {
        std::string_view key;
        std::string* text;
        bool seen = false;
    };
    // Figures and flags are held as text first and converted once all keys are known to be there.
    std::string gflops, directML, verified, wrong, gemm, conv, halfGemm, halfConv, setupMs;
    field fields[] = {{"gflops", &gflops},
                      {"feature_level", &o.FeatureLevel},
                      {"shader_model", &o.ShaderModel},
                      {"directml", &directML},
                      {"directml_error", &o.DirectMLError},
                      {"directml_verified", &verified},
                      {"directml_wrong", &wrong},
                      {"directml_gemm_gflops", &gemm},
                      {"directml_conv_gflops", &conv},
                      {"directml_half_gemm_gflops", &halfGemm},
                      {"directml_half_conv_gflops", &halfConv},
                      {"directml_half_error", &o.DirectMLHalfError},
                      {"directml_setup_ms", &setupMs},
                      {"error", &o.Error}};
    // Starts after the header; the keys may come in any order.
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // Splits at the first '=', so a value may contain more of them: "error=a=b" gives "a=b".
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) return refuse("line " + std::to_string(i + 1) + " has no '='");
        const std::string_view key = line.substr(0, equals);
        field* f = nullptr;
        for (field& candidate : fields)
            if (candidate.key == key) f = &candidate;
        if (f == nullptr) return refuse("unknown key on line " + std::to_string(i + 1));
        if (f->seen) return refuse("key " + std::string(key) + " given twice");
        if (line.size() - equals - 1 > longestValue)
            return refuse("value of " + std::string(key) + " too long");
        f->seen = true;
        *f->text = line.substr(equals + 1);
    }
    for (const field& f : fields)
        if (!f.seen) return refuse("key " + std::string(f.key) + " missing");

    const struct {
        const char* key;
        const std::string& text;
        double& value;
    } figures[] = {{"gflops", gflops, o.GFLOPS},
                   {"directml_gemm_gflops", gemm, o.DirectMLGemmGFLOPS},
                   {"directml_conv_gflops", conv, o.DirectMLConvGFLOPS},
                   {"directml_half_gemm_gflops", halfGemm, o.DirectMLHalfGemmGFLOPS},
                   {"directml_half_conv_gflops", halfConv, o.DirectMLHalfConvGFLOPS},
                   {"directml_setup_ms", setupMs, o.DirectMLSetupMs}};
    for (const auto& f : figures) {
        // The end is compared so that "12.5x" is refused, although its beginning is a number.
        // from_chars also reads "inf" and "nan", hence the separate test for a finite value.
        const auto [end, error] = std::from_chars(f.text.data(), f.text.data() + f.text.size(), f.value);
        if (f.text.empty() || error != std::errc() || end != f.text.data() + f.text.size() ||
            !std::isfinite(f.value) || f.value < 0)
            return refuse(std::string(f.key) + " is not a finite number of at least 0");
    }
    const struct {
        const char* key;
        const std::string& text;
        bool& value;
    } flags[] = {{"directml", directML, o.DirectMLDevice},
                 {"directml_verified", verified, o.DirectMLVerified},
                 {"directml_wrong", wrong, o.DirectMLWrongResults}};
    for (const auto& f : flags) {
        // Nothing but the two digits counts, so a word such as "true" is refused rather than read
        // as false.
        if (f.text != "0" && f.text != "1") return refuse(std::string(f.key) + " is neither 0 nor 1");
        f.value = f.text == "1";
    }
    // Empty is allowed here, as no level is known when no device could be opened.
    if (!o.FeatureLevel.empty() && !isLevel(o.FeatureLevel)) return refuse("feature_level is not a level");
    if (!o.ShaderModel.empty() && !isLevel(o.ShaderModel)) return refuse("shader_model is not a level");
    // Both details come from an opened device, which also gives the feature level.
    if (o.FeatureLevel.empty() && (o.DirectMLDevice || !o.ShaderModel.empty()))
        return refuse("device details without a feature level");
    // Compares two truth values: a figure of 0 without an error is refused, and so is a positive
    // figure beside an error.
    if (o.Error.empty() != (o.GFLOPS > 0)) return refuse("a figure needs success, and success a figure");
    if (o.GFLOPS > 0 && o.FeatureLevel.empty()) return refuse("a figure without a device");
    // DirectML's operators: right results and their figures only on a device that DirectML made,
    // wrong ones named in the reason, and half-precision figures only beside single-precision ones.
    if (o.DirectMLVerified && (!o.DirectMLDevice || !o.DirectMLError.empty()))
        return refuse("DirectML verified without a device, or with an error");
    // Refuses verified results with a missing figure, and two figures without verification; a
    // single unverified figure is left to the next test.
    if (o.DirectMLVerified != (o.DirectMLGemmGFLOPS > 0 && o.DirectMLConvGFLOPS > 0))
        return refuse("DirectML verified needs both figures, and the figures need it");
    if (!o.DirectMLVerified && (o.DirectMLGemmGFLOPS > 0 || o.DirectMLConvGFLOPS > 0))
        return refuse("a DirectML figure without verified results");
    if (!o.DirectMLVerified && (o.DirectMLHalfGemmGFLOPS > 0 || o.DirectMLHalfConvGFLOPS > 0))
        return refuse("a half-precision figure without verified single precision");
    if (o.DirectMLWrongResults && (!o.DirectMLDevice || o.DirectMLVerified || o.DirectMLError.empty()))
        return refuse("DirectML's wrong results need a device, no verification and a reason");
    // Covers errors and wrong results alike: a created DirectML device ends either verified or
    // with a reason.
    if (o.DirectMLDevice && !o.DirectMLVerified && o.DirectMLError.empty())
        return refuse("DirectML's device without verified results needs a reason");
    if (!o.DirectMLDevice && o.DirectMLSetupMs > 0) return refuse("DirectML setup time without a device");
    reading.ok = true;
    return reading;
}

// Turns every way the child can fail into an outcome with an Error. When a record arrives and can
// be read, its outcome is returned as it is, including an Error that the child itself reported.
gpuTestOutcome runGraphicsCardTest(std::string_view program, const std::optional<pciIds>& ids,
                                   int64_t timeLimitMs) {
    if (!ids) {
        gpuTestOutcome outcome;
        outcome.Error = "no PCI graphics adapter to test";
        return outcome;
    }
    char idText[16];
    // Padded to four digits because parseGpuTestIds accepts no other length: 0x2C becomes "002c".
    // The masks keep a larger value from taking a fifth digit.
    std::snprintf(idText, sizeof idText, "%04x:%04x", unsigned(ids->vendorId & 0xFFFF),
                  unsigned(ids->deviceId & 0xFFFF));
    const processResult child = runProcessWithin(program, {std::string(gpuTestSwitch), idText}, timeLimitMs);
    // Tested before the exit status, since a child that was ended has no meaningful one. The limit
    // is rounded up to whole seconds, so 1500 ms reads as 2 s.
    if (child.timedOut)
        return failedChild("no answer within " + std::to_string((timeLimitMs + 999) / 1000) +
                           " s; the test was ended");
    if (!child.started) return failedChild(child.failure);
    if (child.exitCode != 0) {
        char status[64];
        // Shown as 32 bits in hexadecimal, the usual form of Windows status codes: -1073741819
        // appears as 0xC0000005.
        std::snprintf(status, sizeof status, "the test ended with exit status 0x%08llX",
                      static_cast<unsigned long long>(uint32_t(child.exitCode)));
        return failedChild(status);
    }
    gpuRecordReading reading = parseGpuTestRecord(child.out);
    if (!reading.ok) return failedChild("unreadable answer (" + reading.error + ")");
    return reading.outcome;
}

gpuTestOutcome testGraphicsCard(const std::optional<pciIds>& ids) {
    const std::string program = ownExecutablePath();
    // Without an adapter the missing path does not matter; the call below then gives its own
    // reason.
    if (program.empty() && ids) return failedChild("this program's own path is unknown");
    return runGraphicsCardTest(program, ids);
}
