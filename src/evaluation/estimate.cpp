/*
 * Estimates how long a use takes for one song and puts the answer into words. estimateSong picks
 * the graphics card or else the processor, divides the song's work by the stated throughput and
 * adds a fixed time. Where it has no figure, the outcome says why, and the text functions choose
 * their wording by that outcome. Times are worded by durationText, so the estimate and both ends
 * of its range round alike.
 */
#include "evaluation/estimate.h"

#include <algorithm>
#include <cmath>

#include "scan/cpu_vector.h"
#include "text/catalogue.h"
#include "text/format.h"

namespace {

// In seconds, and compared with ">", so exactly 7200 s still reads "2 h".
constexpr double twoHours = 7200;

// A throughput counts only when it is a positive figure; 0 means not measured, and anything
// else (negative, NaN) is no figure either.
bool measured(double gflops) {
    return gflops > 0;
}

double secondsOn(const useCalibration& c, const pathCalibration& path, double gflops) {
    // The throughput must be measured, since statedGflops gives 0 otherwise and this would divide
    // by it. With made-up figures of 5 s fixed, cost 10, 100 GFLOPS and efficiency 0.5, the result
    // is 5 + 2400 / 50 = 53 s.
    return path.fixedSeconds + songSeconds * c.gflopPerAudioSecond / (statedGflops(gflops) * path.efficiency);
}

// DirectML's matrix multiply and convolution ran on the card with right results.
bool operatorsMeasured(const HardwareResult& r) {
    // Both figures are needed because secondsOnOperators divides by each of them.
    return r.DirectMLVerified && measured(r.DirectMLGemmGFLOPS) && measured(r.DirectMLConvGFLOPS);
}

// The model's matrix-multiply share at the GEMM figure, the rest at the convolution figure.
double secondsOnOperators(const useCalibration& c, const HardwareResult& r) {
    // Seconds per GFLOP: the times of the two shares add up, not their speeds. A share of 0.5 at
    // 200 and 100 GFLOPS gives 0.0025 + 0.005 = 0.0075, as slow as about 133 GFLOPS overall.
    const double perGflop = c.gemmShare / statedGflops(r.DirectMLGemmGFLOPS) +
                            (1 - c.gemmShare) / statedGflops(r.DirectMLConvGFLOPS);
    return c.gpu.fixedSeconds + songSeconds * c.gflopPerAudioSecond * perGflop / c.operatorEfficiency;
}

} // namespace

double statedGflops(double gflops) {
    if (!measured(gflops)) return 0;
    // Without the lower limit a figure of 0.3 would round to 0 and the estimate would divide by
    // zero.
    return std::max(1.0, std::round(gflops));
}

songEstimate estimateSong(useKind use, const HardwareResult& r) {
    const useCalibration& c = calibrationOf(use);
    songEstimate e;
    double seconds = 0;
    // A card that lacks an accelerator, a figure or the memory is passed over, and the processor
    // gets its chance below.
    if ((r.CUDA || r.DirectML) && (measured(r.GPUComputeGFLOPS) || operatorsMeasured(r)) &&
        r.VRAMGB >= c.gpu.memoryGB) {
        e.path = estimatePath::gpu;
        // The verified operator figures take precedence over the general compute figure when both
        // exist.
        seconds = operatorsMeasured(r) ? secondsOnOperators(c, r) : secondsOn(c, c.gpu, r.GPUComputeGFLOPS);
    } else if (r.RAMGB >= c.cpu.memoryGB) {
        // Set before the throughput is tested, so that an estimate without a figure still names
        // its path.
        e.path = estimatePath::cpu;
        if (!measured(r.CPUVectorGFLOPS)) {
            e.outcome = estimateNotMeasured;
            return e;
        }
        seconds = secondsOn(c, c.cpu, r.CPUVectorGFLOPS);
    } else {
        return e; // not enough memory on either path
    }
    e.outcome = estimateMade;
    e.seconds = seconds;
    e.low = seconds / 2;
    e.high = seconds * 2;
    return e;
}

songEstimate npuEstimate() {
    songEstimate e;
    e.outcome = estimateNotMeasuredOnNPU;
    e.path = estimatePath::npu;
    return e;
}

std::string durationText(double seconds) {
    if (seconds > twoHours) return tr("estimate_over_2h");
    // Rounding comes before the choice of unit: 59.6 s becomes 60 and is shown as "1 min", not "60
    // s".
    const long wholeSeconds = std::lround(seconds);
    if (wholeSeconds < 1) return "1 s";
    if (wholeSeconds < 60) return format("%d s", {wholeSeconds});
    long minutes = std::lround(seconds / 60);
    // 800 s is 13 minutes, then 5 × round(2.67) = 15 min.
    if (minutes > 10) minutes = 5 * std::lround(seconds / 300);
    // Tested after the five-minute step, which can reach the hour: 3480 s is 58 minutes, becomes
    // 60 and reads "1 h".
    if (minutes < 60) return format("%d min", {minutes});
    if (minutes % 60 == 0) return format("%d h", {minutes / 60});
    return format("%d h %d min", {minutes / 60, minutes % 60});
}

std::string aboutText(double seconds) {
    // Returned here as well, or the "about" wording would be wrapped around "more than 2 h".
    if (seconds > twoHours) return tr("estimate_over_2h");
    return format(tr("estimate_about"), {durationText(seconds)});
}

std::string pathText(estimatePath path) {
    switch (path) {
    case estimatePath::gpu:
        return tr("path_gpu");
    case estimatePath::cpu:
        return tr("path_cpu");
    case estimatePath::npu:
        return "NPU"; // the same word in every language
    case estimatePath::none:
        break;
    }
    return {};
}

std::string pathKey(estimatePath path) {
    switch (path) {
    case estimatePath::gpu:
        return "gpu";
    case estimatePath::cpu:
        return "cpu";
    case estimatePath::npu:
        return "npu";
    case estimatePath::none:
        break;
    }
    return {};
}

std::string estimateText(const songEstimate& e) {
    switch (e.outcome) {
    case estimateMade:
        return aboutText(e.seconds) + " · " + pathText(e.path);
    case estimateNotMeasured:
        return tr("estimate_not_measured");
    case estimateNotMeasuredOnNPU:
        return tr("estimate_not_measured_npu");
    case estimateNotEnoughMemory:
        break;
    }
    return tr("estimate_no_memory");
}

std::string rangeText(const songEstimate& e) {
    // Past two hours at both ends the range would only repeat "more than 2 h".
    if (e.outcome != estimateMade || e.low > twoHours) return {};
    return format(tr("estimate_range"), {durationText(e.low), durationText(e.high)});
}

std::string estimateWithRangeText(const songEstimate& e) {
    const std::string range = rangeText(e);
    // An empty range means either no estimate or one far past two hours; estimateText words both.
    if (range.empty()) return estimateText(e);
    return aboutText(e.seconds) + " (" + range + ") · " + pathText(e.path);
}

bool ranWhileBusy(const HardwareResult& r) {
    return cpuWasBusy(r.CPUBusyShare);
}

std::string busyNote(const HardwareResult& r) {
    // The share is a fraction, so 0.35 becomes the text "35 %", which is then inserted into the
    // translated sentence.
    return format(tr("note_busy"), {format("%d %%", {std::lround(r.CPUBusyShare * 100)})});
}
