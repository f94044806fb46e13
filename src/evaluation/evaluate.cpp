/*
 * Judges a measured record and writes the verdict back into it. Two judgements run side by side:
 * scoreResult adds up points, notes and blocking conditions, while judgeUse rates each use by its
 * rule and its estimated time. The score gives a level, which the ratings can then only lower.
 * evaluateResult joins the two and has to keep its order, because the summary reads the ratings,
 * recommendations and level stored before it. summaryWithoutRatings likewise expects an evaluated
 * record.
 */
#include "evaluation/evaluate.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "text/case_map.h"
#include "text/catalogue.h"
#include "text/format.h"
#include "text/text_helpers.h"

namespace {

// The working values of one evaluation.
struct scoring {
    int64_t score = 0;
    bool blocked = false;
    std::vector<std::string> notes;

    // A row may add 0 points and still leave a note or block. Once set, blocked stays set,
    // whatever points follow.
    void add(int64_t points, std::string_view noteKey = {}, bool blocks = false) {
        score += points;
        if (!noteKey.empty()) notes.push_back(tr(noteKey));
        if (blocks) blocked = true;
    }
};

// Rule groups in their fixed order; within a group the first matching row applies.
scoring scoreResult(const HardwareResult& r, bool supported) {
    // The order of the groups is also the order of the notes, and the first note becomes the main
    // note of the summary. Moving a group can therefore change what the user reads first.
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

    // Memory below 8 GB is one of three blocking conditions, with an unsupported system and less
    // than 20 GB of free disk space.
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

    // The narrower row of a vendor has to come before its general one, or the NPU and CUDA rows
    // would never be reached. Other accelerators do not count here: Intel loses a point even with
    // an NPU.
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
    // Costs no points; the finding reaches the user as a note.
    if (r.DirectMLWrongResults) s.add(0, "rec_directml_wrong");
    return s;
}

// The level of a score, before the cap of the uses.
int64_t levelOfScore(const scoring& s) {
    // A block outweighs any score. Otherwise 3 to 9 is limited, 10 to 15 good and 16 or more
    // excellent. A supported PC with 8 threads, 16 GB RAM, AVX2, Intel graphics of unknown memory,
    // 40 GB free and DirectX 12 gets 2 + 2 + 2 + 1 - 1 + 0 + 2 + 1 = 9, so limited.
    if (s.blocked || s.score < 3) return levelBad;
    if (s.score >= 16) return levelExcellent;
    if (s.score < 10) return levelLimited;
    return levelGood;
}

// Holds catalogue keys, not finished texts; callers pass them through tr.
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
    // Takes levelBad and any value that is not a known level.
    default:
        return {"level_bad_title", "level_bad_badge", "level_bad_summary"};
    }
}

} // namespace

bool osSupported(const HardwareResult& result) {
    const std::string name = toLowerText(result.OSName);
    const std::string architecture = toLowerText(result.Architecture);
    // The architecture only has to contain "64", so "64-bit", "AMD64" and "ARM64" all match.
    return (contains(name, "windows 10") || contains(name, "windows 11")) && contains(architecture, "64");
}

useRating ratingByTime(const useCalibration& c, double seconds) {
    if (seconds <= c.suitableUpToSeconds) return ratingGood;
    if (seconds <= c.limitedUpToSeconds) return ratingLimited;
    return ratingNot;
}

useVerdict judgeUse(useKind use, const HardwareResult& r, bool supported) {
    const useDefinition& definition = useDefinitionOf(use);
    useJudgement judgement = definition.rule(r, supported);
    useVerdict verdict;
    verdict.rating = judgement.rating;
    // When the rule counted the NPU, the estimate has no figure, so the time cap below cannot
    // apply.
    verdict.estimate = judgement.npuCounted ? npuEstimate() : estimateSong(use, r);
    verdict.limitKey = std::move(judgement.limitKey);
    verdict.limitText = std::move(judgement.limitText);
    // Without a figure the rule's rating and its limiting condition stand as they are.
    if (verdict.estimate.outcome != estimateMade) return verdict;
    const useRating byTime = ratingByTime(definition.calibration, verdict.estimate.seconds);
    // Relies on the rating values rising from not recommended to suitable. On a tie the rule's own
    // condition stays as the reason; time is named only where it lowered the rating.
    if (byTime < verdict.rating) {
        verdict.rating = byTime;
        verdict.limitKey = "limit_time";
        verdict.limitText = format(tr("limit_time"), {aboutText(verdict.estimate.seconds)});
    }
    return verdict;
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

// Taking the array by reference fixes its length at useCount, so a shorter list does not compile.
int64_t cappedLevel(int64_t level, const useRating (&ratings)[useCount]) {
    bool anySuitable = false, allNotRecommended = true;
    for (useRating rating : ratings) {
        anySuitable = anySuitable || rating == ratingGood;
        allNotRecommended = allNotRecommended && rating == ratingNot;
    }
    if (allNotRecommended) return levelBad;
    // An excellent score whose best use is only limited ends as levelLimited; a level already at
    // or below that is left alone.
    if (!anySuitable && level > levelLimited) return levelLimited;
    return level;
}

// This and the next three functions call the judge functions directly instead of judgeUse, so the
// time cap applied there is not applied here.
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
        // Compares with every text kept so far, which is quadratic but keeps the input order that
        // the main note depends on.
        for (const std::string& k : kept)
            seen = seen || k == text;
        if (!seen) kept.push_back(text);
    }
    return kept;
}

namespace {

// The summary of the level. A level lowered to levelBad only because no use is recommended,
// on a PC that nothing blocks, gets its own text: Tonvelo Pro can be installed there.
const char* levelSummaryKey(const HardwareResult& r, int64_t level) {
    if (level != levelBad) return textsOf(level).summary;
    // The level alone does not tell whether the score or the cap made it bad, so the score is
    // worked out again. A score of 9 with all uses not recommended gets the capped text.
    const scoring s = scoreResult(r, osSupported(r));
    if (!s.blocked && levelOfScore(s) != levelBad) return "level_capped_summary";
    return textsOf(level).summary;
}

} // namespace

void evaluateResult(HardwareResult& result) {
    const bool supported = osSupported(result);
    const scoring s = scoreResult(result, supported);

    // Starts without values and is indexed by the use itself, so useTable must have a row for each
    // use before cappedLevel reads the array.
    useRating ratings[useCount];
    for (const useDefinition& use : useTable()) {
        ratings[use.use] = judgeUse(use.use, result, supported).rating;
        // ratingField is a pointer to a member: the table row decides which rating field of the
        // record is written.
        result.*use.ratingField = ratingText(ratings[use.use]);
    }

    // Assigned rather than extended, so a second evaluation does not pile up notes.
    result.Recommendations = uniqueStrings(s.notes);
    // After the recommendations: it explains the measured figures and changes no score.
    if (result.OnBattery) result.Recommendations.push_back(tr("note_battery"));

    result.Level = cappedLevel(levelOfScore(s), ratings);
    const levelTexts level = textsOf(result.Level);
    result.Title = tr(level.title);
    result.Badge = tr(level.badge);
    // Rebuilt from the level text on every call, never appended to an earlier summary.
    result.Summary = tr(levelSummaryKey(result, result.Level));
    result.Summary.append(" ").append(
        format(tr("capability_summary"),
               {result.VocalRating, result.MIDIRating, result.VoiceRating, result.MaxQualityRating}));
    // The battery note was appended last, so it becomes the main note only when no rule left one.
    if (!result.Recommendations.empty())
        result.Summary.append(" ").append(tr("main_note")).append(" ").append(result.Recommendations.front());
}

std::string summaryWithoutRatings(const HardwareResult& result) {
    std::string summary = tr(levelSummaryKey(result, result.Level));
    if (!result.Recommendations.empty())
        summary.append(" ").append(tr("main_note")).append(" ").append(result.Recommendations.front());
    return summary;
}
