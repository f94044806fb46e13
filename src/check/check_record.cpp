#include "check/check_record.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "evaluation/program_version.h"
#include "text/catalogue.h"

namespace {

// Keys keep the order in which they are set, the order docs/unattended.md documents.
using json = nlohmann::ordered_json;

void appendDigits(std::string& out, int value, int digits) {
    std::string text = std::to_string(value);
    if (int(text.size()) < digits) out.append(size_t(digits) - text.size(), '0');
    out += text;
}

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
    return h;
}

} // namespace

std::string isoLocalTime(const localTime& t) {
    std::string text;
    appendDigits(text, t.year, 4);
    text += '-';
    appendDigits(text, t.month, 2);
    text += '-';
    appendDigits(text, t.day, 2);
    text += 'T';
    appendDigits(text, t.hour, 2);
    text += ':';
    appendDigits(text, t.minute, 2);
    text += ':';
    appendDigits(text, t.second, 2);
    const int offset = std::abs(t.utcOffsetMinutes);
    text += t.utcOffsetMinutes < 0 ? '-' : '+';
    appendDigits(text, offset / 60, 2);
    text += ':';
    appendDigits(text, offset % 60, 2);
    return text;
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
    record["program"] = "Tonvelo Pro \u2013 Hardware-Test";
    record["version"] = programVersion;
    record["checkedAt"] = isoLocalTime(checkedAt);
    record["language"] = germanUI ? "de" : "en";
    record["error"] = result ? json(nullptr) : json(std::string(error));
    record["reportWritten"] = report.asked ? json(report.written) : json(nullptr);
    record["reportError"] = report.asked && !report.written ? json(report.error) : json(nullptr);
    if (result == nullptr) {
        for (const char* key :
             {"level", "levelKey", "title", "badge", "summary", "ratings", "notes", "hardware", "cards"})
            record[key] = nullptr;
    } else {
        const HardwareResult& r = *result;
        record["level"] = r.Level;
        record["levelKey"] = levelKey(r.Level);
        record["title"] = r.Title;
        record["badge"] = r.Badge;
        record["summary"] = r.Summary;
        json ratings;
        ratings["vocalExtraction"] = keyedText(r.VocalRating, "rating_");
        ratings["midiExtraction"] = keyedText(r.MIDIRating, "rating_");
        ratings["voiceCloning"] = keyedText(r.VoiceRating, "rating_");
        ratings["maximumQuality"] = keyedText(r.MaxQualityRating, "rating_");
        record["ratings"] = ratings;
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
