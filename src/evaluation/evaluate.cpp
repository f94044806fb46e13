#include "evaluation/evaluate.h"

#include <string_view>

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

struct levelTexts {
    suitabilityLevel level;
    const char* title;
    const char* badge;
    const char* summary;
};

levelTexts chooseLevel(const scoring& s) {
    static constexpr levelTexts bad{levelBad, "level_bad_title", "level_bad_badge", "level_bad_summary"};
    if (s.blocked || s.score < 3) return bad;
    if (s.score >= 16)
        return {levelExcellent, "level_excellent_title", "level_excellent_badge", "level_excellent_summary"};
    if (s.score < 10)
        return {levelLimited, "level_limited_title", "level_limited_badge", "level_limited_summary"};
    return {levelGood, "level_good_title", "level_good_badge", "level_good_summary"};
}

} // namespace

bool osSupported(const HardwareResult& result) {
    const std::string name = toLowerText(result.OSName);
    const std::string architecture = toLowerText(result.Architecture);
    return (contains(name, "windows 10") || contains(name, "windows 11")) && contains(architecture, "64");
}

std::string capabilityVocal(const HardwareResult& r, bool supported) {
    if (!supported || r.RAMGB < 8 || r.Threads < 6) return tr("rating_not");
    if (r.RAMGB >= 16 && r.Threads >= 8) return tr("rating_good");
    return tr("rating_limited");
}

std::string capabilityMIDI(const HardwareResult& r, bool supported) {
    if (!supported || r.RAMGB < 8 || r.Threads < 4) return tr("rating_not");
    if (r.Threads >= 8 && r.RAMGB >= 16) return tr("rating_good");
    return tr("rating_limited");
}

std::string capabilityVoice(const HardwareResult& r, bool supported) {
    if (!supported || r.RAMGB < 16) return tr("rating_not");
    if (voiceAcceleration(r)) return tr("rating_good");
    // Without acceleration, voice cloning only limps along on a big machine.
    if (r.Threads >= 12 && r.RAMGB >= 32) return tr("rating_limited");
    return tr("rating_not");
}

std::string capabilityMaxQuality(const HardwareResult& r, bool supported) {
    if (!supported || r.RAMGB < 16 || r.Threads < 6) return tr("rating_not");
    if (r.RAMGB >= 32 && r.Threads >= 8 && qualityAcceleration(r)) return tr("rating_good");
    return tr("rating_limited");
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

    result.VocalRating = capabilityVocal(result, supported);
    result.MIDIRating = capabilityMIDI(result, supported);
    result.VoiceRating = capabilityVoice(result, supported);
    result.MaxQualityRating = capabilityMaxQuality(result, supported);

    result.Recommendations = uniqueStrings(s.notes);
    // After the recommendations: it explains the measured figures and changes no score.
    if (result.OnBattery) result.Recommendations.push_back(tr("note_battery"));

    const levelTexts level = chooseLevel(s);
    result.Level = level.level;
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
