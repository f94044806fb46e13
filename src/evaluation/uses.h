// The four uses of the application, in one table: what each is called, where it stands in the
// record and the JSON, the rule that rates it, its calibration for the time estimate and the
// times up to which it counts as "suitable" and "limited". Everything that lists, rates or
// estimates the uses walks this table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

// A use's rating, worst first.
enum useRating : int64_t {
    ratingNot = 0,
    ratingLimited = 1,
    ratingGood = 2,
};

// A use's rating by its rule and, unless it is "suitable", the first condition of the rule that
// fails: a catalogue key (limit_...) and its text with the figures of this PC. npuCounted: the
// rule reached "suitable" through the NPU alone, with neither CUDA nor DirectML there.
struct useJudgement {
    useRating rating = ratingNot;
    std::string limitKey;
    std::string limitText;
    bool npuCounted = false;
};

using useRule = useJudgement (*)(const HardwareResult& result, bool osSupported);

// One path of one use: the memory it needs, the share of the measured multiply-add throughput a
// model of its kind reaches at batch 1, and the time that does not scale with the audio (loading,
// start-up).
struct pathCalibration {
    double memoryGB;
    double efficiency;
    double fixedSeconds;
};

// One use's calibration: a representative open model of its task, its cost in GFLOP per second
// of audio, its two paths (the graphics card's memory is video memory, the processor's RAM), and
// the estimate up to which the use counts as "suitable" and as "limited"; beyond, "not
// recommended". docs/estimate.md gives the sources and the reasoning of the bounds.
struct useCalibration {
    const char* modelClass;
    double gflopPerAudioSecond;
    pathCalibration gpu;
    pathCalibration cpu;
    double suitableUpToSeconds;
    double limitedUpToSeconds;
    // On the graphics card with DirectML's measured operators: the share of the model's work in
    // matrix multiplies (the rest in convolutions), and the share of those operators' measured
    // throughput the model reaches (derived from gpu.efficiency, see directMLOperatorEfficiency).
    double gemmShare;
    double operatorEfficiency;
};

// What DirectML's single-precision GEMM and convolution, sized as the check sizes them, are taken
// to reach of the multiply-add shader's figure on the same card: the one assumption that carries
// the graphics card's calibration over to the measured operators (docs/estimate.md).
inline constexpr double directMLGemmShareOfShader = 0.6;
inline constexpr double directMLConvolutionShareOfShader = 0.5;

// The operators' efficiency that gives, on the card the shader row was calibrated on, the time
// the shader row gives: efficiency × (g / 0.6 + (1 − g) / 0.5).
constexpr double directMLOperatorEfficiency(double shaderEfficiency, double gemmShare) {
    return shaderEfficiency *
           (gemmShare / directMLGemmShareOfShader + (1 - gemmShare) / directMLConvolutionShareOfShader);
}

struct useDefinition {
    useKind use;
    const char* productName; // a feature name that stays English in every language; null: nameKey
    const char* nameKey;     // the catalogue key of a name that is translated
    const char* jsonKey;     // the key in the JSON record's "ratings" and "estimates"
    std::string HardwareResult::*ratingField;
    useRule rule;
    useCalibration calibration;
};

// The rules of the four ratings. Each tries the conditions of its rating in the order the rating
// reads: first those that make the use "not recommended", then those of "suitable"; the first
// that fails is the limit.
useJudgement judgeVocal(const HardwareResult& result, bool osSupported);
useJudgement judgeMIDI(const HardwareResult& result, bool osSupported);
useJudgement judgeVoice(const HardwareResult& result, bool osSupported);
useJudgement judgeMaxQuality(const HardwareResult& result, bool osSupported);

const std::array<useDefinition, useCount>& useTable();
const useDefinition& useDefinitionOf(useKind use);
const useCalibration& calibrationOf(useKind use);

// "Vocal Extraction", "MIDI Extraction", "Voice Clone", or the maximum-quality label in the
// current language.
std::string useName(useKind use);
