#include "evaluation/uses.h"

#include <cmath>
#include <utility>

#include "text/catalogue.h"
#include "text/format.h"

namespace {

// Voice cloning runs acceptably on CUDA or DirectML with 6 GB of video memory, or on an NPU
// whatever the video memory.
bool voiceAcceleration(const HardwareResult& r) {
    return (r.CUDA && r.VRAMGB >= 6) || r.NPU || (r.DirectML && r.VRAMGB >= 6);
}

bool qualityAcceleration(const HardwareResult& r) {
    return (r.CUDA || r.NPU || r.DirectML) && r.VRAMGB >= 8;
}

// A GB figure of this PC in a limit text: cut, not rounded, to one decimal, so that a figure
// just below a threshold never reads as the threshold ("needs 16 GB; this PC has 15.9 GB"),
// and without decimals when it is whole.
std::string gigabyteFigure(double gigabytes) {
    if (!(gigabytes > 0)) return "0";
    const double cut = std::floor(gigabytes * 10 + 1e-9) / 10;
    return fixedPoint(cut, cut == std::floor(cut) ? 0 : 1);
}

useJudgement limitedBy(useRating rating, const char* key, std::string text) {
    return {rating, key, std::move(text)};
}

useJudgement osLimit(useRating rating) {
    return limitedBy(rating, "limit_os", tr("limit_os"));
}

useJudgement threadLimit(useRating rating, int64_t needed, const HardwareResult& r) {
    return limitedBy(rating, "limit_threads", format(tr("limit_threads"), {needed, r.Threads}));
}

useJudgement memoryLimit(useRating rating, int64_t neededGB, const HardwareResult& r) {
    return limitedBy(rating, "limit_memory", format(tr("limit_memory"), {neededGB, gigabyteFigure(r.RAMGB)}));
}

// A CUDA or DirectML card with too little video memory is named with its amount; a card with
// enough memory but neither CUDA nor DirectML is named with DirectML's reason; without a card
// (or with its amount unknown) the need alone is said.
useJudgement graphicsLimit(useRating rating, int64_t neededGB, const HardwareResult& r) {
    if ((r.CUDA || r.DirectML) && r.VRAMGB > 0)
        return limitedBy(rating, "limit_graphics_memory",
                         format(tr("limit_graphics_memory"), {neededGB, gigabyteFigure(r.VRAMGB)}));
    if (!r.CUDA && !r.DirectML && r.VRAMGB >= double(neededGB) && !r.DirectMLError.empty())
        return limitedBy(rating, "limit_graphics_api",
                         format(tr("limit_graphics_api"), {gigabyteFigure(r.VRAMGB), r.DirectMLError}));
    return limitedBy(rating, "limit_graphics", format(tr("limit_graphics"), {neededGB}));
}

// The rule counted the NPU alone: without it, neither CUDA nor DirectML would have served.
bool onlyTheNpuCounted(const HardwareResult& r) {
    return r.NPU && !r.CUDA && !r.DirectML;
}

useJudgement suitable(const HardwareResult& r) {
    useJudgement judgement{ratingGood, {}, {}};
    judgement.npuCounted = onlyTheNpuCounted(r);
    return judgement;
}

} // namespace

useJudgement judgeVocal(const HardwareResult& r, bool supported) {
    if (!supported) return osLimit(ratingNot);
    if (r.RAMGB < 8) return memoryLimit(ratingNot, 8, r);
    if (r.Threads < 6) return threadLimit(ratingNot, 6, r);
    if (r.RAMGB < 16) return memoryLimit(ratingLimited, 16, r);
    if (r.Threads < 8) return threadLimit(ratingLimited, 8, r);
    return {ratingGood, {}, {}};
}

useJudgement judgeMIDI(const HardwareResult& r, bool supported) {
    if (!supported) return osLimit(ratingNot);
    if (r.RAMGB < 8) return memoryLimit(ratingNot, 8, r);
    if (r.Threads < 4) return threadLimit(ratingNot, 4, r);
    if (r.Threads < 8) return threadLimit(ratingLimited, 8, r);
    if (r.RAMGB < 16) return memoryLimit(ratingLimited, 16, r);
    return {ratingGood, {}, {}};
}

useJudgement judgeVoice(const HardwareResult& r, bool supported) {
    if (!supported) return osLimit(ratingNot);
    if (r.RAMGB < 16) return memoryLimit(ratingNot, 16, r);
    if (voiceAcceleration(r)) return suitable(r);
    // Without acceleration, voice cloning only limps along on a big machine; what holds it back
    // either way is the missing card.
    return graphicsLimit(r.Threads >= 12 && r.RAMGB >= 32 ? ratingLimited : ratingNot, 6, r);
}

useJudgement judgeMaxQuality(const HardwareResult& r, bool supported) {
    if (!supported) return osLimit(ratingNot);
    if (r.RAMGB < 16) return memoryLimit(ratingNot, 16, r);
    if (r.Threads < 6) return threadLimit(ratingNot, 6, r);
    if (r.RAMGB < 32) return memoryLimit(ratingLimited, 32, r);
    if (r.Threads < 8) return threadLimit(ratingLimited, 8, r);
    if (!qualityAcceleration(r)) return graphicsLimit(ratingLimited, 8, r);
    return suitable(r);
}

namespace {

constexpr double minutes = 60;

// One use a row; docs/estimate.md gives the calibration's sources and the bounds' reasoning. A
// better calibration is a change of one row.
const std::array<useDefinition, useCount> uses = {{
    {.use = useVocal,
     .productName = "Vocal Extraction",
     .nameKey = nullptr,
     .jsonKey = "vocalExtraction",
     .ratingField = &HardwareResult::VocalRating,
     .rule = judgeVocal,
     .calibration = {.modelClass = "hybrid waveform/spectrogram transformer, 4 stems",
                     .gflopPerAudioSecond = 50,
                     .gpu = {.memoryGB = 4, .efficiency = 0.10, .fixedSeconds = 3},
                     .cpu = {.memoryGB = 8, .efficiency = 0.08, .fixedSeconds = 1},
                     .suitableUpToSeconds = 5 * minutes,
                     .limitedUpToSeconds = 30 * minutes,
                     .gemmShare = 0.7,
                     .operatorEfficiency = directMLOperatorEfficiency(0.10, 0.7)}},
    {.use = useMIDI,
     .productName = "MIDI Extraction",
     .nameKey = nullptr,
     .jsonKey = "midiExtraction",
     .ratingField = &HardwareResult::MIDIRating,
     .rule = judgeMIDI,
     .calibration = {.modelClass = "small convolutional pitch/note network",
                     .gflopPerAudioSecond = 1,
                     .gpu = {.memoryGB = 1, .efficiency = 0.005, .fixedSeconds = 2},
                     .cpu = {.memoryGB = 4, .efficiency = 0.05, .fixedSeconds = 1},
                     .suitableUpToSeconds = 5 * minutes,
                     .limitedUpToSeconds = 30 * minutes,
                     .gemmShare = 0,
                     .operatorEfficiency = directMLOperatorEfficiency(0.005, 0)}},
    {.use = useVoice,
     .productName = "Voice Clone",
     .nameKey = nullptr,
     .jsonKey = "voiceCloning",
     .ratingField = &HardwareResult::VoiceRating,
     .rule = judgeVoice,
     .calibration = {.modelClass = "content encoder + pitch + neural vocoder",
                     .gflopPerAudioSecond = 110,
                     .gpu = {.memoryGB = 4, .efficiency = 0.10, .fixedSeconds = 3},
                     .cpu = {.memoryGB = 8, .efficiency = 0.08, .fixedSeconds = 1},
                     .suitableUpToSeconds = 5 * minutes,
                     .limitedUpToSeconds = 30 * minutes,
                     .gemmShare = 0.2,
                     .operatorEfficiency = directMLOperatorEfficiency(0.10, 0.2)}},
    // The longest use: a person sets it running and comes back, so it may take longer.
    {.use = useMaxQuality,
     .productName = nullptr,
     .nameKey = "maximum_quality",
     .jsonKey = "maximumQuality",
     .ratingField = &HardwareResult::MaxQualityRating,
     .rule = judgeMaxQuality,
     .calibration = {.modelClass = "band-split transformer, 2 passes",
                     .gflopPerAudioSecond = 2140,
                     .gpu = {.memoryGB = 8, .efficiency = 0.15, .fixedSeconds = 4},
                     .cpu = {.memoryGB = 16, .efficiency = 0.10, .fixedSeconds = 2},
                     .suitableUpToSeconds = 15 * minutes,
                     .limitedUpToSeconds = 120 * minutes,
                     .gemmShare = 0.95,
                     .operatorEfficiency = directMLOperatorEfficiency(0.15, 0.95)}},
}};

} // namespace

const std::array<useDefinition, useCount>& useTable() {
    return uses;
}

const useDefinition& useDefinitionOf(useKind use) {
    return uses[size_t(use) < useCount ? size_t(use) : 0];
}

const useCalibration& calibrationOf(useKind use) {
    return useDefinitionOf(use).calibration;
}

std::string useName(useKind use) {
    const useDefinition& definition = useDefinitionOf(use);
    return definition.productName != nullptr ? definition.productName : tr(definition.nameKey);
}
