// The time a use would take for a 4-minute song on this PC, from the measured throughput of the
// path the application would take (graphics card or processor) and one calibration row per use.
// docs/estimate.md has the table's sources and what the figure is and is not.
#pragma once

#include <cstddef>
#include <string>

#include "scan/hardware_result.h"

// The four uses, in the order the report, the JSON record and the window list them.
enum useKind : int64_t {
    useVocal = 0,
    useMIDI = 1,
    useVoice = 2,
    useMaxQuality = 3,
};
constexpr size_t useCount = 4;

// 240 s of 44.1 kHz stereo audio.
constexpr double songSeconds = 240;

// One path of one use: the memory it needs, the share of the measured multiply-add throughput a
// model of its kind reaches at batch 1, and the time that does not scale with the audio (loading,
// start-up).
struct pathCalibration {
    double memoryGB;
    double efficiency;
    double fixedSeconds;
};

// One use: a representative open model of its task, its cost in GFLOP per second of audio, and
// its two paths. The graphics-card path's memory is video memory, the processor's is RAM.
struct useCalibration {
    const char* modelClass;
    double gflopPerAudioSecond;
    pathCalibration gpu;
    pathCalibration cpu;
};

const useCalibration& calibrationOf(useKind use);

enum class estimatePath { none, gpu, cpu };

enum estimateOutcome : int64_t {
    estimateMade = 0,
    estimateNotEnoughMemory = 1, // neither path has the memory the use needs
    estimateNotMeasured = 2,     // the path's throughput was not measured (0): no figure to divide by
};

struct songEstimate {
    estimateOutcome outcome = estimateNotEnoughMemory;
    estimatePath path = estimatePath::none; // set for estimateMade and estimateNotMeasured
    double seconds = 0;                     // the estimate and its range 0.5 t to 2 t; 0 unless made
    double low = 0;
    double high = 0;
};

// Graphics-card path when CUDA or DirectML is there, the card's throughput was measured and it
// has the use's video memory; else the processor path when RAM suffices; else none.
// t = fixed + 240 × cost / (throughput × efficiency).
songEstimate estimateSong(useKind use, const HardwareResult& result);

// "N s" below a minute, "N min" (whole minutes, 5-minute steps above 10) up to two hours,
// "more than 2 h" beyond; never below "1 s".
std::string durationText(double seconds);
// "about 40 s", "about 15 min" or "more than 2 h".
std::string aboutText(double seconds);
// "graphics card", "processor"; empty for none.
std::string pathText(estimatePath path);
// "gpu", "cpu"; empty for none.
std::string pathKey(estimatePath path);
// The estimate with its path ("about 40 s · graphics card"), or why there is none.
std::string estimateText(const songEstimate& estimate);
// "20 s to 1 min"; empty without an estimate.
std::string rangeText(const songEstimate& estimate);
