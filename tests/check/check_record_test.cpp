// The JSON record of a check: every field, the keys of level, ratings and notes in both
// languages, the time with its offset, and the record of a failed check.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "check/check_record.h"
#include "evaluation/advice.h"
#include "evaluation/cards.h"
#include "evaluation/evaluate.h"
#include "evaluation/program_version.h"
#include "support/language_scope.h"
#include "text/catalogue.h"
#include "text/format.h"

namespace {

using json = nlohmann::json;

// An evaluated record; the level follows from the hardware.
HardwareResult evaluated(HardwareResult r) {
    // The evaluation comes first and the cards are built from the evaluated record. A test that
    // changes a field afterwards has to evaluate again if it reads anything the evaluation sets,
    // as the battery test does.
    evaluateResult(r);
    r.Cards = resultCards(r);
    return r;
}

// A PC that reaches level 3 with every use rated good and no notes. Its numeric figures all differ
// from one another, so two of them swapped in the JSON would fail the comparison of the hardware
// object.
HardwareResult topSystem() {
    return evaluated({.OSName = "Microsoft Windows 11 Pro",
                      .OSVersion = "10.0.22631 (Build 22631)",
                      .Architecture = "64-bit",
                      .CPUName = "AMD Ryzen 9 7950X",
                      .Cores = 16,
                      .Threads = 32,
                      .MaxClockMHz = 4501,
                      .RAMGB = 64,
                      .VisibleRAMGB = 63.25,
                      .FreeRAMGB = 40.5,
                      .GPUName = "NVIDIA GeForce RTX 4090",
                      .GPUVendor = "NVIDIA",
                      .GPUDriver = "551.23",
                      .VRAMGB = 23.98828125,
                      .CUDA = true,
                      .NPU = false,
                      .DirectX12 = true,
                      .DirectML = true,
                      .SSE42 = true,
                      .AVX = true,
                      .AVX2 = true,
                      .FreeDiskGB = 812.5,
                      .DiskSizeGB = 1862.9,
                      .CPUGOps = 12.3456789,
                      .MemoryGBps = 21.5,
                      .DiskWriteMBps = 2450.25,
                      .DiskReadMBps = 5120.75,
                      .CPUVectorGFLOPS = 1843.25,
                      .CPUVectorWallGFLOPS = 1290.5,
                      .CPUBusyShare = 0.25,
                      .CPUVectorPath = "AVX2+FMA",
                      .GPUComputeGFLOPS = 61440.5,
                      .D3D12FeatureLevel = "12_2",
                      .DirectMLDevice = true,
                      .DirectMLGemmGFLOPS = 35210.25,
                      .DirectMLConvGFLOPS = 28100.5,
                      .DirectMLHalfGemmGFLOPS = 140500,
                      .DirectMLHalfConvGFLOPS = 98000.75,
                      .DirectMLVerified = true,
                      .DirectMLSetupMs = 412.5});
}

// Windows 10, 8 threads, 15.8 GB, Intel with 0.5 GB: three notes, level 1.
HardwareResult officeLaptop() {
    // The starting point for the tests of notes, battery and advice. No benchmark figure is set,
    // so its level, notes and ratings come from the described hardware alone.
    return evaluated({.OSName = "Microsoft Windows 10 Pro",
                      .Architecture = "64-bit",
                      .Threads = 8,
                      .RAMGB = 15.8,
                      .GPUName = "Intel(R) UHD Graphics",
                      .GPUVendor = "Intel",
                      .VRAMGB = 0.5,
                      .DirectX12 = true,
                      .AVX = true,
                      .AVX2 = true,
                      .FreeDiskGB = 120});
}

TEST(isoLocalTime, dateTimeAndOffset) {
    struct row {
        localTime time;
        const char* expected;
    };
    // The last number of each time is the offset from UTC in minutes. 120 gives +02:00; -330 is 5
    // x 60 + 30 with the sign written once, so -05:30. Year 987 shows the padding to four digits,
    // and 345 an offset that is not a whole or half hour.
    const row rows[] = {
        {{2025, 3, 30, 14, 5, 9, 120}, "2025-03-30T14:05:09+02:00"},
        {{2025, 12, 31, 23, 59, 59, 0}, "2025-12-31T23:59:59+00:00"},
        {{2024, 1, 2, 3, 4, 5, -330}, "2024-01-02T03:04:05-05:30"},
        {{987, 7, 8, 0, 0, 0, 345}, "0987-07-08T00:00:00+05:45"},
    };
    for (const row& r : rows)
        EXPECT_EQ(isoLocalTime(r.time), r.expected);
}

TEST(catalogueKeyOf, findsEveryNoteAndRatingKeyInBothLanguages) {
    for (bool german : {false, true}) {
        const languageScope scope(german);
        // Goes through the whole catalogue, so a new note or rating is covered without a change
        // here. It also keeps the texts distinct within a prefix: if two rec_ entries had the same
        // text in one language, one of them would come back under the other's key and fail.
        for (const catalogueEntry* e = catalogueBegin(); e != catalogueEnd(); ++e) {
            const std::string key = e->key;
            for (const char* prefix : {"rec_", "rating_"}) {
                // Searching backwards from position 0 can match only at the start, so this asks
                // whether the key begins with the prefix.
                if (key.rfind(prefix, 0) == 0) {
                    EXPECT_EQ(catalogueKeyOf(tr(key), prefix), key) << german;
                }
            }
        }
        // A text that is not in the catalogue gives an empty key.
        EXPECT_EQ(catalogueKeyOf("no such note", "rec_"), "");
        // The text of rec_os is also that of os_detail; only the asked-for keys count.
        EXPECT_EQ(catalogueKeyOf(tr("os_detail"), "rec_"), "rec_os");
        // The prefix also excludes: the text is in the catalogue, but under no rating_ key, so
        // nothing is found.
        EXPECT_EQ(catalogueKeyOf(tr("rec_os"), "rating_"), "");
    }
}

// Compares a whole record with the PC it was made from: first the raw text, then the parsed
// values, and last the order of the members, which needs a second parse.
TEST(checkRecordJson, holdsEveryFieldOfASuccessfulCheck) {
    const languageScope scope(false);
    const HardwareResult r = topSystem();
    const std::string text = checkRecordJson(&r, "", {2025, 3, 30, 14, 5, 9, 120});
    // This and the next check look at the raw text because the parser would hide both points: it
    // skips a byte-order mark at the start and white space at the end.
    ASSERT_EQ(text.front(), '{') << "no byte-order mark, one object";
    ASSERT_EQ(text.substr(text.size() - 2), "}\n");
    const json record = json::parse(text);

    EXPECT_EQ(record["program"], "Tonvelo Pro \u2013 Hardware-Test");
    EXPECT_EQ(record["version"], programVersion);
    EXPECT_EQ(record["checkedAt"], "2025-03-30T14:05:09+02:00");
    EXPECT_EQ(record["language"], "en");
    EXPECT_TRUE(record["error"].is_null());
    EXPECT_EQ(record["level"], 3);
    EXPECT_EQ(record["levelKey"], "level_excellent");
    EXPECT_EQ(record["title"], "Very well suited");
    EXPECT_EQ(record["badge"], "VERY GOOD BASIS");
    // The summary is only compared with what the evaluation stored, so its wording can change
    // without touching this test, unlike the title and badge above.
    EXPECT_EQ(record["summary"], r.Summary);
    for (const char* rating : {"vocalExtraction", "midiExtraction", "voiceCloning", "maximumQuality"}) {
        EXPECT_EQ(record["ratings"][rating]["key"], "rating_good") << rating;
        EXPECT_EQ(record["ratings"][rating]["text"], "suitable") << rating;
    }
    // A successful check without notes has an empty array; null is kept for a failed check, so a
    // script can tell the two apart.
    EXPECT_EQ(record["notes"], json::array());

    // Written out by hand, so a renamed, missing or additional member fails the comparison of the
    // whole object. The JSON library compares numbers by value, which lets 64 match 64.0, but
    // without tolerance: 23.98828125 and 12.3456789 have to come through unrounded. Fields the PC
    // above leaves unset, such as the error texts, are expected with their defaults and not left
    // out.
    const json expectedHardware = {
        {"osName", r.OSName},
        {"osVersion", r.OSVersion},
        {"architecture", r.Architecture},
        {"cpuName", r.CPUName},
        {"cores", 16},
        {"threads", 32},
        {"maxClockMHz", 4501},
        {"ramGB", 64},
        {"visibleRamGB", 63.25},
        {"freeRamGB", 40.5},
        {"gpuName", r.GPUName},
        {"gpuVendor", "NVIDIA"},
        {"gpuDriver", "551.23"},
        {"vramGB", 23.98828125},
        {"cuda", true},
        {"npu", false},
        {"directX12", true},
        {"directML", true},
        {"sse42", true},
        {"avx", true},
        {"avx2", true},
        {"freeDiskGB", 812.5},
        {"diskSizeGB", 1862.9},
        {"cpuGOPS", 12.3456789},
        {"memoryGBps", 21.5},
        {"diskWriteMBps", 2450.25},
        {"diskReadMBps", 5120.75},
        {"cpuVectorGFLOPS", 1843.25},
        {"cpuVectorWallGFLOPS", 1290.5},
        {"busy", 0.25},
        {"cpuVectorPath", "AVX2+FMA"},
        {"gpuComputeGFLOPS", 61440.5},
        {"d3d12FeatureLevel", "12_2"},
        {"directMLDevice", true},
        {"directMLVerified", true},
        {"directMLWrongResults", false},
        {"directMLGemmGFLOPS", 35210.25},
        {"directMLConvGFLOPS", 28100.5},
        {"directMLHalfGemmGFLOPS", 140500},
        {"directMLHalfConvGFLOPS", 98000.75},
        {"directMLHalfError", ""},
        {"directMLSetupMs", 412.5},
        {"directMLError", ""},
        {"gpuTestError", ""},
    };
    EXPECT_EQ(record["hardware"], expectedHardware);
    // A new measured field has to be added to the list above and to this count.
    EXPECT_EQ(record["hardware"].size(), 44u) << "the measured fields of the record";

    // Stops the test on another count, before the loop indexes the six cards.
    ASSERT_EQ(record["cards"].size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Cards are matched by position, so their order in the record has to be that of r.Cards.
        EXPECT_EQ(record["cards"][i]["label"], r.Cards[i].Label);
        EXPECT_EQ(record["cards"][i]["value"], r.Cards[i].Value);
        EXPECT_EQ(record["cards"][i]["detail"], r.Cards[i].Detail);
        EXPECT_EQ(record["cards"][i]["state"], r.Cards[i].State);
    }
    // The readable counterpart of the numeric state; the office laptop's test covers a critical
    // card.
    EXPECT_EQ(record["cards"][0]["stateKey"], "ok");

    // The order docs/unattended.md documents.
    const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(text);
    // Plain json sorts its members by name, so comparing through it says nothing about the order
    // they were written in. ordered_json keeps the order of the text.
    std::vector<std::string> orderedKeys;
    for (const auto& item : ordered.items())
        orderedKeys.push_back(item.key());
    EXPECT_EQ(orderedKeys, (std::vector<std::string>{"program", "version", "checkedAt", "language", "error",
                                                     "reportWritten", "reportError", "level", "levelKey",
                                                     "title", "badge", "summary", "ratings", "estimates",
                                                     "advice", "notes", "hardware", "cards"}));
}

// A record on a share says why the report beside it is missing: null without /report.
TEST(checkRecordJson, saysWhatBecameOfTheReport) {
    // Three outcomes are run through a successful and a failed check: no report asked for, report
    // written, and report asked for but not written. The two report members must not depend on how
    // the check itself ended.
    const languageScope scope(false);
    const HardwareResult r = topSystem();
    const std::string reason = "The report could not be written: \\\\server\\pc.txt: Access is denied.";
    const struct {
        bool asked, written;
        json expectedWritten, expectedError;
    } rows[] = {
        {false, false, nullptr, nullptr},
        {true, true, true, nullptr},
        {true, false, false, reason},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expectedWritten.dump());
        reportWriteOutcome report;
        report.asked = row.asked;
        report.written = row.written;
        // The error is set only for a report that was asked for and failed. In the other two rows
        // it stays as constructed, and the record is expected to hold null for it.
        if (row.asked && !row.written) report.error = reason;
        // The null pointer stands for a failed check. The cast gives both list elements the same
        // type, without which the loop could not deduce the list's type.
        for (const HardwareResult* result : {&r, static_cast<const HardwareResult*>(nullptr)}) {
            // The error text and the empty time are passed in both passes, but only the two report
            // members are looked at here.
            const json record = json::parse(checkRecordJson(result, "failed", {}, report));
            EXPECT_EQ(record["reportWritten"], row.expectedWritten);
            EXPECT_EQ(record["reportError"], row.expectedError);
        }
    }
}

// The keys stay the same in both languages; the texts follow the language of the check.
TEST(checkRecordJson, notesLevelAndRatingsCarryKeysInBothLanguages) {
    for (bool german : {false, true}) {
        const languageScope scope(german);
        // Built anew in each scope, so the evaluation and the record use the same language.
        const HardwareResult r = officeLaptop();
        const json record = json::parse(checkRecordJson(&r, "", {}));
        SCOPED_TRACE(german);
        EXPECT_EQ(record["language"], german ? "de" : "en");
        EXPECT_EQ(record["level"], 1);
        EXPECT_EQ(record["levelKey"], "level_limited");
        EXPECT_EQ(record["title"], tr("level_limited_title"));
        // Compared by position, so the order of the notes is checked along with their keys.
        const char* noteKeys[] = {"rec_ram16", "rec_gpu", "rec_vram_low"};
        ASSERT_EQ(record["notes"].size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(record["notes"][i]["key"], noteKeys[i]);
            EXPECT_EQ(record["notes"][i]["text"], tr(noteKeys[i]));
        }
        // The laptop covers the two lower ratings, limited for two uses and not suitable for the
        // other two; the test of the successful check covers the good one.
        const std::pair<const char*, const char*> ratings[] = {{"vocalExtraction", "rating_limited"},
                                                               {"midiExtraction", "rating_limited"},
                                                               {"voiceCloning", "rating_not"},
                                                               {"maximumQuality", "rating_not"}};
        for (const auto& [field, key] : ratings) {
            EXPECT_EQ(record["ratings"][field]["key"], key) << field;
            EXPECT_EQ(record["ratings"][field]["text"], tr(key)) << field;
        }
        EXPECT_EQ(record["cards"][3]["stateKey"], "critical");
    }
}

// The battery note is not a rec_ entry, so the walk through the catalogue above does not reach it.
// It needs its own check that the key is found in both languages.
TEST(checkRecordJson, batteryNoteHasItsOwnKey) {
    for (bool german : {false, true}) {
        const languageScope scope(german);
        SCOPED_TRACE(german);
        HardwareResult r = officeLaptop();
        r.OnBattery = true;
        // officeLaptop has already evaluated this record once. Evaluating it again has to replace
        // the notes, not add to them: the three from before plus the battery note make 4, where
        // appending would give 7. The battery note goes last, so rec_ram16 stays first.
        evaluateResult(r);
        const json record = json::parse(checkRecordJson(&r, "", {}));
        ASSERT_EQ(record["notes"].size(), 4u);
        EXPECT_EQ(record["notes"][0]["key"], "rec_ram16");
        EXPECT_EQ(record["notes"][3]["key"], "note_battery");
        EXPECT_EQ(record["notes"][3]["text"], tr("note_battery"));
    }
}

// Per use, with the keys of "ratings": seconds and range where there is an estimate, the path,
// and the limiting condition with its key; null where there is none.
TEST(checkRecordJson, estimatesPerUse) {
    // A GTX 1650 laptop with 8 GB: the card for three uses, too little memory for the fourth.
    HardwareResult laptop = evaluated({.OSName = "Microsoft Windows 11 Home",
                                       .Architecture = "64-bit",
                                       .Threads = 8,
                                       .RAMGB = 8,
                                       .GPUVendor = "NVIDIA",
                                       .VRAMGB = 4,
                                       .CUDA = true,
                                       .FreeDiskGB = 100,
                                       .CPUVectorGFLOPS = 380,
                                       .GPUComputeGFLOPS = 2900});
    // The laptop was evaluated once, before either scope. The estimate texts still have to follow
    // the scope in force when the record is written.
    for (bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        const languageScope scope(german);
        const json record = json::parse(checkRecordJson(&laptop, "", {}));
        const json& estimates = record["estimates"];
        ASSERT_TRUE(estimates.is_object());
        // 2900 x 0.10 is 290, and 240 x 50 / 290 is about 41.4; with the 3 added that is about
        // 44.4, shown as "44 s" in the text. The range runs from half to double, about 22.2 to
        // 88.8. The comparison is exact, so this expression has to yield the very double the
        // program computes.
        const double vocal = 3 + 240.0 * 50 / (2900 * 0.10);
        const json expectedVocal = {{"seconds", vocal},
                                    {"low", vocal / 2},
                                    {"high", vocal * 2},
                                    {"path", "gpu"},
                                    {"text", format(tr("estimate_about"), {"44 s"}) + " · " + tr("path_gpu")},
                                    {"limitedBy", "limit_memory"},
                                    {"limitedByText", format(tr("limit_memory"), {16, "8"})}};
        EXPECT_EQ(estimates["vocalExtraction"], expectedVocal);
        EXPECT_EQ(estimates["midiExtraction"]["path"], "gpu");
        EXPECT_EQ(estimates["voiceCloning"]["path"], "gpu");
        // Without enough memory there is no path and there are no figures, but the text and the
        // limit are still filled in. All seven members stay present, so a script can read each one
        // without first testing whether it exists.
        const json expectedMaxQuality = {{"seconds", nullptr},
                                         {"low", nullptr},
                                         {"high", nullptr},
                                         {"path", nullptr},
                                         {"text", tr("estimate_no_memory")},
                                         {"limitedBy", "limit_memory"},
                                         {"limitedByText", format(tr("limit_memory"), {16, "8"})}};
        EXPECT_EQ(estimates["maximumQuality"], expectedMaxQuality);
        // The order README.md documents, for the uses and within each.
        const auto ordered = nlohmann::ordered_json::parse(checkRecordJson(&laptop, "", {}))["estimates"];
        // The order within a use is read from vocalExtraction alone, as the sample for all four.
        std::vector<std::string> uses, fields;
        for (const auto& item : ordered.items())
            uses.push_back(item.key());
        for (const auto& item : ordered["vocalExtraction"].items())
            fields.push_back(item.key());
        EXPECT_EQ(uses, (std::vector<std::string>{"vocalExtraction", "midiExtraction", "voiceCloning",
                                                  "maximumQuality"}));
        EXPECT_EQ(fields, (std::vector<std::string>{"seconds", "low", "high", "path", "text", "limitedBy",
                                                    "limitedByText"}));
    }

    // Suitable and not measured: no limit, the processor path without figures.
    const languageScope english(false);
    // Clears the vector, compute and DirectML figures without evaluating again, since the
    // estimates are worked out from the record's fields as they stand at writing. CPUGOps and
    // CPUVectorWallGFLOPS keep their values, and the expected text still says the processor's
    // speed was not measured: neither of them counts as that speed.
    HardwareResult top = topSystem();
    top.CPUVectorGFLOPS = 0;
    top.GPUComputeGFLOPS = 0;
    top.DirectMLVerified = false;
    top.DirectMLGemmGFLOPS = top.DirectMLConvGFLOPS = top.DirectMLHalfGemmGFLOPS =
        top.DirectMLHalfConvGFLOPS = 0;
    const json vocal = json::parse(checkRecordJson(&top, "", {}))["estimates"]["vocalExtraction"];
    // The path is still named when there is nothing to calculate with; only the figures are null.
    // The limit is null because this PC suits the use. The text is the literal English one, which
    // is why the scope above is needed.
    const json expected = {{"seconds", nullptr},
                           {"low", nullptr},
                           {"high", nullptr},
                           {"path", "cpu"},
                           {"text", "no estimate: the processor's speed was not measured"},
                           {"limitedBy", nullptr},
                           {"limitedByText", nullptr}};
    EXPECT_EQ(vocal, expected);
}

// The advice's contract: a script that applies a use's changes to "hardware" as docs/unattended.md
// says gets a PC on which the same rules rate the use suitable. Applied here by that description,
// not by the program's own code; a PC that suits every use gets nulls.
TEST(checkRecordJson, adviceChangesAppliedToTheHardwareMakeTheUseSuitable) {
    const languageScope english(false);
    const HardwareResult office = officeLaptop();
    const json record = json::parse(checkRecordJson(&office, "", {}));
    const json& advice = record["advice"];
    // The laptop has 15.8 GB, so even this small gap to 16 is reported as a change of memory.
    EXPECT_EQ(advice["mostHelpful"]["change"], "memory");
    EXPECT_EQ(advice["mostHelpful"]["to"], 16);
    // Counts the uses that carry advice. The loop skips a use whose advice is null, so without the
    // count a record full of nulls would pass.
    int advised = 0;
    for (const useDefinition& use : useTable()) {
        SCOPED_TRACE(use.jsonKey);
        const json& a = advice[use.jsonKey];
        if (a.is_null()) continue;
        ++advised;
        ASSERT_FALSE(a["changes"].empty());
        // Each use starts again from the unchanged laptop, so its own list of changes has to be
        // enough without help from another use's.
        HardwareResult changed = office;
        for (const json& change : a["changes"]) {
            const std::string kind = change["change"];
            // "to" is the value to reach, not an amount to add: 15.8 GB with "to" 16 becomes 16,
            // not 31.8. The same holds for threads and video memory.
            if (kind == "memory") changed.RAMGB = change["to"];
            if (kind == "threads") changed.Threads = change["to"];
            if (kind == "graphicsCard") {
                // The change gives the card only by its video memory, so that figure is used to
                // look up the class. The assertion below stops the test before a null pointer is
                // read if no class has it.
                const graphicsCardClass* c = nullptr;
                for (const graphicsCardClass& k : graphicsCardClasses())
                    if (k.videoMemoryGB == change["to"]) c = &k;
                ASSERT_NE(c, nullptr);
                changed.VRAMGB = change["to"];
                // A card brings its speed as well as its memory, so the PC is given verified
                // DirectML figures from the class. The convolution figure is set to five sixths of
                // gemmGflops, for example 1000 for 1200.
                changed.DirectML = changed.DirectMLVerified = true;
                changed.DirectMLGemmGFLOPS = c->gemmGflops;
                changed.DirectMLConvGFLOPS = c->gemmGflops * 5 / 6;
            }
            // These two kinds are not applied above. If one turned up it would be passed over
            // silently, so it has to fail here.
            EXPECT_TRUE(kind != "driver" && kind != "windows") << "this PC needs neither";
        }
        // The changed PC is rated directly by judgeUse, without evaluating the whole record again.
        EXPECT_EQ(judgeUse(use.use, changed, osSupported(changed)).rating, ratingGood) << a["text"];
        // The estimate given along with the advice has to use the path the PC would take after the
        // changes, not the one it takes now.
        EXPECT_EQ(a["estimateWith"]["path"], pathKey(judgeUse(use.use, changed, true).estimate.path));
    }
    // Each of the four uses is rated below good on this laptop, so each one needs advice.
    EXPECT_EQ(advised, 4);
    const HardwareResult top = topSystem();
    const json suited = json::parse(checkRecordJson(&top, "", {}));
    // Walks through whatever members the advice has, so it is not limited to the names in the use
    // table.
    for (const auto& [key, value] : suited["advice"].items())
        EXPECT_TRUE(value.is_null()) << key;
}

TEST(checkRecordJson, levelKeyOfEveryLevel) {
    const languageScope scope(false);
    // The rows stand in the order of their levels, 0 to 3, because the counter below serves as the
    // expected level. A row put in elsewhere would shift all those after it.
    const std::pair<HardwareResult, const char*> rows[] = {
        {evaluated({.OSName = "Windows 7", .Architecture = "64-bit"}), "level_bad"},
        {officeLaptop(), "level_limited"},
        {evaluated({.OSName = "Microsoft Windows 11 Home",
                    .Architecture = "64-bit",
                    .Threads = 12,
                    .RAMGB = 16,
                    .GPUVendor = "AMD",
                    .VRAMGB = 8,
                    .DirectX12 = true,
                    .AVX2 = true,
                    .FreeDiskGB = 100}),
         "level_good"},
        {topSystem(), "level_excellent"},
    };
    int64_t level = 0;
    for (const auto& [record, key] : rows) {
        // Makes sure the evaluation really gives the PC the level its row stands for. A changed
        // rule then stops the test here and is not mistaken for a wrong key in the record.
        ASSERT_EQ(record.Level, level) << key;
        const json parsed = json::parse(checkRecordJson(&record, "", {}));
        EXPECT_EQ(parsed["level"], level);
        EXPECT_EQ(parsed["levelKey"], key);
        ++level;
    }
}

TEST(checkRecordJson, aFailedCheckCarriesItsErrorAndNothingElse) {
    const languageScope scope(false);
    // A reason from PowerShell may hold bytes that are not UTF-8.
    const std::string error = "Windows could not provide the system data: Zugriff verweigert \xFC";
    // A null result marks the failed check. The byte 0xFC cannot occur in UTF-8, yet the record
    // has to remain valid JSON: the byte comes out as the replacement character U+FFFD and the
    // rest of the reason is kept as it was.
    const json record = json::parse(checkRecordJson(nullptr, error, {2025, 1, 2, 3, 4, 5, 60}));
    EXPECT_EQ(record["error"], "Windows could not provide the system data: Zugriff verweigert \uFFFD");
    EXPECT_EQ(record["version"], programVersion);
    EXPECT_EQ(record["checkedAt"], "2025-01-02T03:04:05+01:00");
    // These members are written as null, not left out, so a script can look them up without
    // knowing how the check ended.
    for (const char* key : {"level", "levelKey", "title", "badge", "summary", "ratings", "estimates",
                            "advice", "notes", "hardware", "cards"})
        EXPECT_TRUE(record[key].is_null()) << key;
    // The same 18 members as in a successful check: the 11 nulls above and the 7 that come before
    // "level" in the order checked earlier, from "program" to "reportError".
    EXPECT_EQ(record.size(), 18u);
}

} // namespace
