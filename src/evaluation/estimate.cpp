#include "evaluation/estimate.h"

#include <algorithm>
#include <cmath>

#include "text/catalogue.h"
#include "text/format.h"

namespace {

// The calibration, one row per use in useKind order; docs/estimate.md gives its sources. A
// better calibration is a change of one row.
// clang-format off: one use a line, so the table reads as a table.
constexpr useCalibration calibrations[useCount] = {
    //  model class                                        cost  GPU: VRAM, eff., fixed  CPU: RAM, eff., fixed
    {"hybrid waveform/spectrogram transformer, 4 stems", 50, {4, 0.10, 3}, {8, 0.08, 1}},
    {"small convolutional pitch/note network", 1, {1, 0.005, 2}, {4, 0.05, 1}},
    {"content encoder + pitch + neural vocoder", 110, {4, 0.10, 3}, {8, 0.08, 1}},
    {"band-split transformer, 2 passes", 2140, {8, 0.15, 4}, {16, 0.10, 2}},
};
// clang-format on

constexpr double twoHours = 7200;

// A throughput counts only when it is a positive figure; 0 means not measured, and anything
// else (negative, NaN) is no figure either.
bool measured(double gflops) {
    return gflops > 0;
}

// The estimate is made from the throughput as the report and the window state it, in whole
// GFLOPS, so that anyone who reads the report can work it out again and two views of one check
// never disagree over a fraction.
double secondsOn(const useCalibration& c, const pathCalibration& path, double gflops) {
    const double stated = std::max(1.0, std::round(gflops));
    return path.fixedSeconds + songSeconds * c.gflopPerAudioSecond / (stated * path.efficiency);
}

} // namespace

const useCalibration& calibrationOf(useKind use) {
    return calibrations[size_t(use) < useCount ? size_t(use) : 0];
}

songEstimate estimateSong(useKind use, const HardwareResult& r) {
    const useCalibration& c = calibrationOf(use);
    songEstimate e;
    double seconds = 0;
    if ((r.CUDA || r.DirectML) && measured(r.GPUComputeGFLOPS) && r.VRAMGB >= c.gpu.memoryGB) {
        e.path = estimatePath::gpu;
        seconds = secondsOn(c, c.gpu, r.GPUComputeGFLOPS);
    } else if (r.RAMGB >= c.cpu.memoryGB) {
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

std::string durationText(double seconds) {
    if (seconds > twoHours) return tr("estimate_over_2h");
    const long wholeSeconds = std::lround(seconds);
    if (wholeSeconds < 1) return "1 s";
    if (wholeSeconds < 60) return format("%d s", {wholeSeconds});
    long minutes = std::lround(seconds / 60);
    if (minutes > 10) minutes = 5 * std::lround(seconds / 300);
    return format("%d min", {minutes});
}

std::string aboutText(double seconds) {
    if (seconds > twoHours) return tr("estimate_over_2h");
    return format(tr("estimate_about"), {durationText(seconds)});
}

std::string pathText(estimatePath path) {
    switch (path) {
    case estimatePath::gpu:
        return tr("path_gpu");
    case estimatePath::cpu:
        return tr("path_cpu");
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
    case estimateNotEnoughMemory:
        break;
    }
    return tr("estimate_no_memory");
}

std::string rangeText(const songEstimate& e) {
    if (e.outcome != estimateMade) return {};
    return format(tr("estimate_range"), {durationText(e.low), durationText(e.high)});
}
