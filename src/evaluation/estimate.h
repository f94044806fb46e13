// The time a use would take for a 4-minute song on this PC, from the measured throughput of the
// path the application would take (graphics card or processor) and one calibration row per use.
// docs/estimate.md has the table's sources and what the figure is and is not.
#pragma once

#include <cstddef>
#include <string>

#include "evaluation/uses.h"
#include "scan/hardware_result.h"

// 240 s of 44.1 kHz stereo audio.
constexpr double songSeconds = 240;

// A measured throughput as the report and the window state it, in whole GFLOPS (halves away from
// zero, at least 1 for any figure above 0; 0 when not measured). The estimate divides by this
// very figure, so that anyone who reads the report can work it out again and two views of one
// check never disagree over a fraction.
double statedGflops(double gflops);

enum class estimatePath { none, gpu, cpu, npu };

enum estimateOutcome : int64_t {
    estimateMade = 0,
    estimateNotEnoughMemory = 1,  // neither path has the memory the use needs
    estimateNotMeasured = 2,      // the path's throughput was not measured (0): no figure to divide by
    estimateNotMeasuredOnNPU = 3, // the rating relies on an NPU, whose speed the check does not measure
};

struct songEstimate {
    estimateOutcome outcome = estimateNotEnoughMemory;
    estimatePath path = estimatePath::none; // set unless there is not enough memory
    double seconds = 0;                     // the estimate and its range 0.5 t to 2 t; 0 unless made
    double low = 0;
    double high = 0;
};

// Graphics-card path when CUDA or DirectML is there, the card's throughput was measured and it
// has the use's video memory; else the processor path when RAM suffices; else none.
// t = fixed + 240 × cost / (throughput × efficiency); on the graphics card with DirectML's
// verified operator figures t = fixed + 240 × cost × (g / GEMM + (1 − g) / CONV) / efficiency_op.
songEstimate estimateSong(useKind use, const HardwareResult& result);

// The estimate on the NPU that a rating relied on: no figure.
songEstimate npuEstimate();

// "N s" below a minute, "N min" (whole minutes, 5-minute steps above 10), from an hour on hours
// and minutes ("1 h 20 min"), up to two hours, "more than 2 h" beyond; never below "1 s".
std::string durationText(double seconds);
// "about 40 s", "about 15 min" or "more than 2 h".
std::string aboutText(double seconds);
// "graphics card", "processor", "NPU"; empty for none.
std::string pathText(estimatePath path);
// "gpu", "cpu", "npu"; empty for none.
std::string pathKey(estimatePath path);
// The estimate with its path ("about 40 s · graphics card"), or why there is none.
std::string estimateText(const songEstimate& estimate);
// "20 s to 1 min"; empty without an estimate, and where even its low end is past two hours.
std::string rangeText(const songEstimate& estimate);
// The estimate with its range and path ("about 40 s (20 s to 1 min) · graphics card"), or why
// there is none: as the report and the window's detail state it.
std::string estimateWithRangeText(const songEstimate& estimate);

// The estimates assume the PC is otherwise idle. Where other programs took more than a fifth of
// the processor test's time, the check says so: "Other programs used about 35 % of the processor
// during the check; ...".
bool ranWhileBusy(const HardwareResult& result);
std::string busyNote(const HardwareResult& result);
