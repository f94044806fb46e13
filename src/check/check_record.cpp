#include "check/check_record.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "evaluation/advice.h"
#include "evaluation/program_version.h"
#include "evaluation/use_rows.h"
#include "text/catalogue.h"
#include "text/text_helpers.h"

namespace {

// Keys keep the order in which they are set, the order docs/unattended.md documents.
using json = nlohmann::ordered_json;

// The catalogue's stem of the level's title, badge and summary keys.
json levelKey(int64_t level) {
    switch (level) {
    case levelBad:
        return "level_bad";
    case levelLimited:
        return "level_limited";
    case levelGood:
        return "level_good";
    case levelExcellent:
        return "level_excellent";
    default:
        return nullptr;
    }
}

json cardStateKey(int64_t state) {
    switch (state) {
    case cardNeutral:
        return "neutral";
    case cardOK:
        return "ok";
    case cardWarning:
        return "warning";
    case cardCritical:
        return "critical";
    default:
        return nullptr;
    }
}

// {"key": the catalogue key of the text, or null; "text": the text}.
json keyedText(const std::string& text, std::string_view prefix) {
    const std::string key = catalogueKeyOf(text, prefix);
    json entry;
    entry["key"] = key.empty() ? json(nullptr) : json(key);
    entry["text"] = text;
    return entry;
}

// Per use, in the order and with the keys of "ratings": the estimate for a 4-minute song in
// seconds with its range, the path, and the first failing condition of the rating.
json estimateFields(const HardwareResult& r) {
    json estimates;
    for (const useRow& use : useRows(r)) {
        const bool made = use.estimate.outcome == estimateMade;
        const std::string path = pathKey(use.estimate.path);
        json e;
        e["seconds"] = made ? json(use.estimate.seconds) : json(nullptr);
        e["low"] = made ? json(use.estimate.low) : json(nullptr);
        e["high"] = made ? json(use.estimate.high) : json(nullptr);
        e["path"] = path.empty() ? json(nullptr) : json(path);
        e["text"] = use.estimateText;
        e["limitedBy"] = use.limitKey.empty() ? json(nullptr) : json(use.limitKey);
        e["limitedByText"] = use.limitText.empty() ? json(nullptr) : json(use.limitText);
        estimates[useDefinitionOf(use.use).jsonKey] = e;
    }
    return estimates;
}

json estimateWithFields(const songEstimate& e) {
    const bool made = e.outcome == estimateMade;
    const std::string path = pathKey(e.path);
    return {{"seconds", made ? json(e.seconds) : json(nullptr)},
            {"low", made ? json(e.low) : json(nullptr)},
            {"high", made ? json(e.high) : json(nullptr)},
            {"path", path.empty() ? json(nullptr) : json(path)}};
}

json changeFields(const hardwareChange& change) {
    const bool counted = change.kind != changeKind::driver && change.kind != changeKind::windows;
    return {{"change", changeKey(change.kind)}, {"to", counted ? json(change.to) : json(nullptr)}};
}

// What would help: the change that helps most, and per use (keys as in "estimates") the changes
// that make it suitable with the estimate they give, or null where the use is suitable. Applying
// a use's changes to "hardware" gives a PC on which the same rules rate it suitable.
json adviceFields(const HardwareResult& r) {
    json advice;
    const std::optional<helpfulChange> most = mostHelpfulChange(r);
    if (most) {
        json m = changeFields(most->change);
        json uses = json::array();
        for (const useKind use : most->uses)
            uses.push_back(useDefinitionOf(use).jsonKey);
        m["uses"] = uses;
        m["text"] = mostHelpfulText(*most);
        advice["mostHelpful"] = m;
    } else {
        advice["mostHelpful"] = nullptr;
    }
    for (const useDefinition& use : useTable()) {
        const std::optional<useAdvice> a = adviceFor(use.use, r);
        if (!a) {
            advice[use.jsonKey] = nullptr;
            continue;
        }
        json changes = json::array();
        for (const hardwareChange& change : a->changes)
            changes.push_back(changeFields(change));
        advice[use.jsonKey] = {
            {"changes", changes},
            {"text", adviceText(*a)},
            {"estimateWith", a->changes.empty() ? json(nullptr) : estimateWithFields(a->estimateWith)}};
    }
    return advice;
}

json hardwareFields(const HardwareResult& r) {
    json h;
    h["osName"] = r.OSName;
    h["osVersion"] = r.OSVersion;
    h["architecture"] = r.Architecture;
    h["cpuName"] = r.CPUName;
    h["cores"] = r.Cores;
    h["threads"] = r.Threads;
    h["maxClockMHz"] = r.MaxClockMHz;
    h["ramGB"] = r.RAMGB;
    h["visibleRamGB"] = r.VisibleRAMGB;
    h["freeRamGB"] = r.FreeRAMGB;
    h["gpuName"] = r.GPUName;
    h["gpuVendor"] = r.GPUVendor;
    h["gpuDriver"] = r.GPUDriver;
    h["vramGB"] = r.VRAMGB;
    h["cuda"] = r.CUDA;
    h["npu"] = r.NPU;
    h["directX12"] = r.DirectX12;
    h["directML"] = r.DirectML;
    h["sse42"] = r.SSE42;
    h["avx"] = r.AVX;
    h["avx2"] = r.AVX2;
    h["freeDiskGB"] = r.FreeDiskGB;
    h["diskSizeGB"] = r.DiskSizeGB;
    h["cpuGOPS"] = r.CPUGOps;
    h["memoryGBps"] = r.MemoryGBps;
    h["diskWriteMBps"] = r.DiskWriteMBps;
    h["diskReadMBps"] = r.DiskReadMBps;
    h["cpuVectorGFLOPS"] = r.CPUVectorGFLOPS;
    h["cpuVectorWallGFLOPS"] = r.CPUVectorWallGFLOPS;
    h["busy"] = r.CPUBusyShare;
    h["cpuVectorPath"] = r.CPUVectorPath;
    h["gpuComputeGFLOPS"] = r.GPUComputeGFLOPS;
    h["d3d12FeatureLevel"] = r.D3D12FeatureLevel;
    h["directMLDevice"] = r.DirectMLDevice;
    h["directMLVerified"] = r.DirectMLVerified;
    h["directMLWrongResults"] = r.DirectMLWrongResults;
    h["directMLGemmGFLOPS"] = r.DirectMLGemmGFLOPS;
    h["directMLConvGFLOPS"] = r.DirectMLConvGFLOPS;
    h["directMLHalfGemmGFLOPS"] = r.DirectMLHalfGemmGFLOPS;
    h["directMLHalfConvGFLOPS"] = r.DirectMLHalfConvGFLOPS;
    h["directMLHalfError"] = r.DirectMLHalfError;
    h["directMLSetupMs"] = r.DirectMLSetupMs;
    h["directMLError"] = r.DirectMLError;
    h["gpuTestError"] = r.GPUTestError;
    return h;
}

} // namespace

std::string isoLocalTime(const localTime& t) {
    const int offset = std::abs(t.utcOffsetMinutes);
    return zeroPadded(t.year, 4) + "-" + zeroPadded(t.month, 2) + "-" + zeroPadded(t.day, 2) + "T" +
           zeroPadded(t.hour, 2) + ":" + zeroPadded(t.minute, 2) + ":" + zeroPadded(t.second, 2) +
           (t.utcOffsetMinutes < 0 ? "-" : "+") + zeroPadded(offset / 60, 2) + ":" +
           zeroPadded(offset % 60, 2);
}

std::string catalogueKeyOf(std::string_view text, std::string_view prefix) {
    for (const catalogueEntry* entry = catalogueBegin(); entry != catalogueEnd(); ++entry) {
        const std::string_view key = entry->key;
        // The entry's own text in the current language, as tr(key) gives it.
        const std::string_view entryText = germanUI ? entry->german : entry->english;
        if (key.substr(0, prefix.size()) == prefix && entryText == text) return std::string(key);
    }
    return {};
}

std::string checkRecordJson(const HardwareResult* result, std::string_view error, const localTime& checkedAt,
                            const reportWriteOutcome& report) {
    json record;
    record["program"] = programName;
    record["version"] = programVersion;
    record["checkedAt"] = isoLocalTime(checkedAt);
    record["language"] = germanUI ? "de" : "en";
    record["error"] = result ? json(nullptr) : json(std::string(error));
    record["reportWritten"] = report.asked ? json(report.written) : json(nullptr);
    record["reportError"] = report.asked && !report.written ? json(report.error) : json(nullptr);
    if (result == nullptr) {
        for (const char* key : {"level", "levelKey", "title", "badge", "summary", "ratings", "estimates",
                                "advice", "notes", "hardware", "cards"})
            record[key] = nullptr;
    } else {
        const HardwareResult& r = *result;
        record["level"] = r.Level;
        record["levelKey"] = levelKey(r.Level);
        record["title"] = r.Title;
        record["badge"] = r.Badge;
        record["summary"] = r.Summary;
        json ratings;
        for (const useDefinition& use : useTable())
            ratings[use.jsonKey] = keyedText(r.*use.ratingField, "rating_");
        record["ratings"] = ratings;
        record["estimates"] = estimateFields(r);
        record["advice"] = adviceFields(r);
        json notes = json::array();
        for (const std::string& note : r.Recommendations) {
            // The evaluation's recommendations have rec_ keys; a note about the circumstances
            // of the check (battery power) has a note_ key.
            json entry = keyedText(note, "rec_");
            if (entry["key"].is_null()) entry = keyedText(note, "note_");
            notes.push_back(entry);
        }
        record["notes"] = notes;
        record["hardware"] = hardwareFields(r);
        json cards = json::array();
        for (const ResultCard& card : r.Cards) {
            json c;
            c["label"] = card.Label;
            c["value"] = card.Value;
            c["detail"] = card.Detail;
            c["state"] = card.State;
            c["stateKey"] = cardStateKey(card.State);
            cards.push_back(c);
        }
        record["cards"] = cards;
    }
    // Texts from the platform (an error from PowerShell, a device name) may hold bytes that
    // are not UTF-8; they become U+FFFD instead of failing the whole record.
    return record.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}
