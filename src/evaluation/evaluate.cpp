#include "evaluation/evaluate.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "text/case_map.h"
#include "text/catalogue.h"
#include "text/format.h"
#include "text/text_helpers.h"

namespace {

// Voice cloning runs acceptably on CUDA or DirectML with 6 GB of video memory, or on an NPU
// whatever the video memory.
bool voiceAcceleration(const HardwareResult& r) {
    return (r.CUDA && r.VRAMGB >= 6) || r.NPU || (r.DirectML && r.VRAMGB >= 6);
}

bool qualityAcceleration(const HardwareResult& r) {
    return (r.CUDA || r.NPU || r.DirectML) && r.VRAMGB >= 8;
}

// The working values of one evaluation.
struct scoring {
    int64_t score = 0;
    bool blocked = false;
    std::vector<std::string> notes;

    void add(int64_t points, std::string_view noteKey = {}, bool blocks = false) {
        score += points;
        if (!noteKey.empty()) notes.push_back(tr(noteKey));
        if (blocks) blocked = true;
    }
};

// Rule groups in their fixed order; within a group the first matching row applies.
scoring scoreResult(const HardwareResult& r, bool supported) {
    scoring s;

    if (supported)
        s.add(2);
    else
        s.add(0, "rec_os", true);

    if (r.Threads >= 16)
        s.add(4);
    else if (r.Threads >= 12)
        s.add(3);
    else if (r.Threads >= 8)
        s.add(2);
    else if (r.Threads >= 6)
        s.add(1);
    else
        s.add(-3, "rec_cpu"); // slow, but never blocking

    if (r.RAMGB >= 32)
        s.add(3);
    else if (r.RAMGB >= 16)
        s.add(2);
    else if (r.RAMGB >= 8)
        s.add(0, "rec_ram16");
    else
        s.add(-5, "rec_ram8", true);

    if (r.AVX2)
        s.add(1);
    else if (r.AVX)
        s.add(0);
    else
        s.add(-1, "rec_avx");

    if (r.GPUVendor == "AMD" && r.NPU)
        s.add(3);
    else if (r.GPUVendor == "AMD")
        s.add(1, "rec_amd_npu");
    else if (r.GPUVendor == "Intel")
        s.add(-1, "rec_gpu");
    else if (r.GPUVendor == "NVIDIA" && r.CUDA)
        s.add(4);
    else if (r.GPUVendor == "NVIDIA")
        s.add(2, "rec_cuda");
    else
        s.add(-2, "rec_gpu"); // "Unknown", empty or any other vendor text

    if (r.VRAMGB >= 12)
        s.add(4);
    else if (r.VRAMGB >= 8)
        s.add(3);
    else if (r.VRAMGB >= 6)
        s.add(2);
    else if (r.VRAMGB >= 4)
        s.add(0, "rec_vram8");
    else if (r.VRAMGB > 0)
        s.add(-3, "rec_vram_low");
    else
        s.add(0, "rec_vram_unknown"); // unknown costs nothing, unlike a known small amount

    if (r.FreeDiskGB >= 40)
        s.add(2);
    else if (r.FreeDiskGB >= 20)
        s.add(1);
    else
        s.add(-5, "rec_storage", true);

    if (r.DirectX12) s.add(1);
    return s;
}

// The level of a score, before the cap of the uses.
int64_t levelOfScore(const scoring& s) {
    if (s.blocked || s.score < 3) return levelBad;
    if (s.score >= 16) return levelExcellent;
    if (s.score < 10) return levelLimited;
    return levelGood;
}

struct levelTexts {
    const char* title;
    const char* badge;
    const char* summary;
};

levelTexts textsOf(int64_t level) {
    switch (level) {
    case levelExcellent:
        return {"level_excellent_title", "level_excellent_badge", "level_excellent_summary"};
    case levelGood:
        return {"level_good_title", "level_good_badge", "level_good_summary"};
    case levelLimited:
        return {"level_limited_title", "level_limited_badge", "level_limited_summary"};
    default:
        return {"level_bad_title", "level_bad_badge", "level_bad_summary"};
    }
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

// A CUDA or DirectML card with too little video memory is named with its amount; without such a
// card (or with its amount unknown) the need alone is said.
useJudgement graphicsLimit(useRating rating, int64_t neededGB, const HardwareResult& r) {
    if ((r.CUDA || r.DirectML) && r.VRAMGB > 0)
        return limitedBy(rating, "limit_graphics_memory",
                         format(tr("limit_graphics_memory"), {neededGB, gigabyteFigure(r.VRAMGB)}));
    return limitedBy(rating, "limit_graphics", format(tr("limit_graphics"), {neededGB}));
}

} // namespace

bool osSupported(const HardwareResult& result) {
    const std::string name = toLowerText(result.OSName);
    const std::string architecture = toLowerText(result.Architecture);
    return (contains(name, "windows 10") || contains(name, "windows 11")) && contains(architecture, "64");
}

// Each judgement tries the conditions of its rating in the order the rating reads: first those
// that make the use "not recommended", then those of "suitable"; the first that fails is the
// limit.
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
    if (voiceAcceleration(r)) return {ratingGood, {}, {}};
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
    return {ratingGood, {}, {}};
}

std::string ratingText(useRating rating) {
    switch (rating) {
    case ratingGood:
        return tr("rating_good");
    case ratingLimited:
        return tr("rating_limited");
    case ratingNot:
        break;
    }
    return tr("rating_not");
}

int64_t cappedLevel(int64_t level, const useRating (&ratings)[4]) {
    bool anySuitable = false, allNotRecommended = true;
    for (useRating rating : ratings) {
        anySuitable = anySuitable || rating == ratingGood;
        allNotRecommended = allNotRecommended && rating == ratingNot;
    }
    if (allNotRecommended) return levelBad;
    if (!anySuitable && level > levelLimited) return levelLimited;
    return level;
}

std::string capabilityVocal(const HardwareResult& r, bool supported) {
    return ratingText(judgeVocal(r, supported).rating);
}

std::string capabilityMIDI(const HardwareResult& r, bool supported) {
    return ratingText(judgeMIDI(r, supported).rating);
}

std::string capabilityVoice(const HardwareResult& r, bool supported) {
    return ratingText(judgeVoice(r, supported).rating);
}

std::string capabilityMaxQuality(const HardwareResult& r, bool supported) {
    return ratingText(judgeMaxQuality(r, supported).rating);
}

std::vector<std::string> uniqueStrings(const std::vector<std::string>& list) {
    std::vector<std::string> kept;
    for (const std::string& text : list) {
        if (text.empty()) continue;
        bool seen = false;
        for (const std::string& k : kept)
            seen = seen || k == text;
        if (!seen) kept.push_back(text);
    }
    return kept;
}

void evaluateResult(HardwareResult& result) {
    const bool supported = osSupported(result);
    const scoring s = scoreResult(result, supported);

    const useRating ratings[4] = {judgeVocal(result, supported).rating, judgeMIDI(result, supported).rating,
                                  judgeVoice(result, supported).rating,
                                  judgeMaxQuality(result, supported).rating};
    result.VocalRating = ratingText(ratings[0]);
    result.MIDIRating = ratingText(ratings[1]);
    result.VoiceRating = ratingText(ratings[2]);
    result.MaxQualityRating = ratingText(ratings[3]);

    result.Recommendations = uniqueStrings(s.notes);
    // After the recommendations: it explains the measured figures and changes no score.
    if (result.OnBattery) result.Recommendations.push_back(tr("note_battery"));

    result.Level = cappedLevel(levelOfScore(s), ratings);
    const levelTexts level = textsOf(result.Level);
    result.Title = tr(level.title);
    result.Badge = tr(level.badge);
    // Rebuilt from the level text on every call, never appended to an earlier summary.
    result.Summary = tr(level.summary);
    result.Summary.append(" ").append(
        format(tr("capability_summary"),
               {result.VocalRating, result.MIDIRating, result.VoiceRating, result.MaxQualityRating}));
    if (!result.Recommendations.empty())
        result.Summary.append(" ").append(tr("main_note")).append(" ").append(result.Recommendations.front());
}

std::string summaryWithoutRatings(const HardwareResult& result) {
    std::string summary = tr(textsOf(result.Level).summary);
    if (!result.Recommendations.empty())
        summary.append(" ").append(tr("main_note")).append(" ").append(result.Recommendations.front());
    return summary;
}
