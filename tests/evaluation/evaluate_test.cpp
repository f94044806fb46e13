// Suitability evaluation: worked examples in both languages, level bounds, ratings, notes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "evaluation/evaluate.h"
#include "support/language_scope.h"
#include "text/catalogue.h"
#include "text/format.h"

namespace {

// The English texts the evaluation must produce.
const std::map<std::string, std::string> englishTexts = {
    {"rating_good", "suitable"},
    {"rating_limited", "limited"},
    {"rating_not", "not recommended"},
    {"capability_summary", "Vocal extraction: %s · MIDI: %s · voice cloning: %s · maximum quality: %s."},
    {"main_note", "Main note:"},
    {"rec_os", "64-bit Windows 10 or 11 is required."},
    {"rec_cpu", "The CPU provides only a few logical processors; AI processing may be very slow."},
    {"rec_ram16", "16 GB of RAM is recommended for stable operation."},
    {"rec_ram8", "Less than 8 GB of RAM is not sufficient for the intended AI models."},
    {"rec_avx", "AVX support was not detected; modern AI components may be limited."},
    {"rec_amd_npu", "For AMD systems, an NPU or Ryzen AI support is recommended for preferred acceleration."},
    {"rec_gpu", "A suitable NVIDIA GPU or an AMD system with an NPU is recommended for high AI performance."},
    {"rec_cuda", "NVIDIA was detected, but CUDA was not ready. Check the graphics driver installation."},
    {"rec_directml_wrong",
     "DirectML returned wrong results on this graphics card. Update the graphics driver."},
    {"rec_vram8", "At least 8 GB of video memory is recommended for demanding models."},
    {"rec_vram_low", "The detected video memory is too limited for large AI models."},
    {"rec_vram_unknown", "Video memory could not be read reliably."},
    {"rec_storage",
     "At least 20 GB of free storage is required for the application, models, and working files."},
    {"level_bad_title", "Not currently recommended"},
    {"level_bad_badge", "NOT SUITABLE"},
    {"level_bad_summary",
     "At least one core requirement is missing. Installation or AI processing would not be reliable on "
     "this system."},
    {"level_excellent_title", "Very well suited"},
    {"level_excellent_badge", "VERY GOOD BASIS"},
    {"level_excellent_summary",
     "The detected hardware provides a powerful basis. Demanding quality modes should generally be "
     "practical."},
    {"level_good_title", "Suitable"},
    {"level_good_badge", "GOOD BASIS"},
    {"level_good_summary",
     "The system meets the main requirements. Actual speed depends on track length, model, and selected "
     "quality level."},
    {"level_limited_title", "Suitable with limitations"},
    {"level_limited_badge", "LIMITED"},
    {"level_limited_summary",
     "Tonvelo Pro should generally be usable, but longer processing times or limitations with large AI "
     "models are possible."},
};

// German texts whose exact wording is fixed; the others are the catalogue's to choose.
const std::map<std::string, std::string> fixedGermanTexts = {
    {"rating_good", "geeignet"},
    {"rating_limited", "eingeschränkt"},
    {"rating_not", "nicht empfohlen"},
    {"capability_summary", "Vocal Extraction: %s · MIDI: %s · Voice Clone: %s · maximale Qualität: %s."},
    {"main_note", "Wichtigster Hinweis:"},
    {"level_bad_badge", "NICHT GEEIGNET"},
    {"level_excellent_badge", "SEHR GUTE BASIS"},
    {"level_good_badge", "GUTE BASIS"},
    {"level_limited_badge", "EINGESCHRÄNKT"},
};

// Looks up the text for a key in the language in force, so the language has to be set before the
// call. English comes from the table above, not from the catalogue, which makes a changed
// catalogue text show up. German comes from the fixed table where the wording is settled, and
// otherwise from the catalogue.
std::string expectedText(const std::string& key) {
    // A key missing from the table makes at() throw, so a mistyped key fails the test instead of
    // matching an empty text.
    if (!germanUI) return englishTexts.at(key);
    if (const auto fixed = fixedGermanTexts.find(key); fixed != fixedGermanTexts.end()) return fixed->second;
    const std::string german = tr(key);
    // A German text equal to the English one counts as a missing translation. The check does not
    // stop the test; the caller still gets the catalogue's text and goes on comparing.
    EXPECT_NE(german, englishTexts.at(key)) << key << " has no German text";
    return german;
}

// Reaches the score of 21 as 2 (Windows) + 4 (threads) + 3 (RAM) + 1 (AVX2) + 4 (CUDA) + 4 (video
// memory) + 2 (disk) + 1 (DirectX 12). It gives no notes and has no throughput figures, so its
// ratings come from the rules alone. Many tests change one field of a copy and count on the rest
// adding nothing.
const HardwareResult topSystem{.OSName = "Microsoft Windows 11 Pro",
                               .Architecture = "64-bit",
                               .Threads = 16,
                               .RAMGB = 32,
                               .GPUVendor = "NVIDIA",
                               .VRAMGB = 12,
                               .CUDA = true,
                               .DirectX12 = true,
                               .AVX = true,
                               .AVX2 = true,
                               .FreeDiskGB = 500};

// Takes the record by value, so the one passed in stays as it is and the changed copy is returned.
// The change is a plain function pointer: a lambda passed here must not capture anything.
HardwareResult with(HardwareResult r, void (*change)(HardwareResult&)) {
    change(r);
    return r;
}

// A record and the result expected from evaluateResult, mostly as catalogue keys, so that one row
// serves both languages through expectedText.
struct workedExample {
    const char* name;
    HardwareResult record;
    int64_t level;
    std::string title, badge, summary;          // keys
    // The order counts: the first note is also the one the summary quotes as its main note.
    std::vector<std::string> notes;             // keys, in order
    std::string vocal, midi, voice, maxQuality; // keys
    // Left empty where the joined text is not checked word for word.
    std::string englishSummary;                 // the whole English text
};

// Later tests take rows 0, 1 and 2 by position, so new rows belong at the end. The scores in the
// names follow the points listed in levelBoundsWithoutBlocking; the office laptop, for example,
// has 2 + 2 + 0 + 1 - 1 - 3 + 2 + 1 = 4.
const workedExample workedExamples[] = {
    {"top system, score 21",
     topSystem,
     levelExcellent,
     "level_excellent_title",
     "level_excellent_badge",
     "level_excellent_summary",
     {},
     "rating_good",
     "rating_good",
     "rating_good",
     "rating_good",
     "The detected hardware provides a powerful basis. Demanding quality modes should generally be "
     "practical. Vocal extraction: suitable · MIDI: suitable · voice cloning: suitable · maximum quality: "
     "suitable."},
    {"office laptop, score 4",
     {.OSName = "Microsoft Windows 10 Pro",
      .Architecture = "64-bit",
      .Threads = 8,
      .RAMGB = 15.8,
      .GPUVendor = "Intel",
      .VRAMGB = 0.5,
      .DirectX12 = true,
      .AVX = true,
      .AVX2 = true,
      .FreeDiskGB = 120},
     levelLimited,
     "level_limited_title",
     "level_limited_badge",
     "level_limited_summary",
     {"rec_ram16", "rec_gpu", "rec_vram_low"},
     "rating_limited",
     "rating_limited",
     "rating_not",
     "rating_not",
     "Tonvelo Pro should generally be usable, but longer processing times or limitations with large AI "
     "models are possible. Vocal extraction: limited · MIDI: limited · voice cloning: not recommended · "
     "maximum quality: not recommended. Main note: 16 GB of RAM is recommended for stable operation."},
    {"strong machine with a full disk, score 14 but blocked",
     {.OSName = "Microsoft Windows 11 Pro",
      .Architecture = "64-bit",
      .Threads = 24,
      .RAMGB = 64,
      .GPUVendor = "NVIDIA",
      .VRAMGB = 16,
      .CUDA = true,
      .DirectX12 = true,
      .AVX = true,
      .AVX2 = true,
      .FreeDiskGB = 15},
     levelBad,
     "level_bad_title",
     "level_bad_badge",
     "level_bad_summary",
     {"rec_storage"},
     "rating_good",
     "rating_good",
     "rating_good",
     "rating_good",
     "At least one core requirement is missing. Installation or AI processing would not be reliable on "
     "this system. Vocal extraction: suitable · MIDI: suitable · voice cloning: suitable · maximum "
     "quality: suitable. Main note: At least 20 GB of free storage is required for the application, "
     "models, and working files."},
    {"32-bit Windows 10 on top hardware",
     with(topSystem,
          [](HardwareResult& r) {
              // Windows 10 is a supported name, so the architecture alone makes the system
              // unsupported. That blocks the level and all four uses, however strong the hardware.
              r.OSName = "Microsoft Windows 10 Pro";
              r.Architecture = "32-bit";
          }),
     levelBad,
     "level_bad_title",
     "level_bad_badge",
     "level_bad_summary",
     {"rec_os"},
     "rating_not",
     "rating_not",
     "rating_not",
     "rating_not",
     "At least one core requirement is missing. Installation or AI processing would not be reliable on "
     "this system. Vocal extraction: not recommended · MIDI: not recommended · voice cloning: not "
     "recommended · maximum quality: not recommended. Main note: 64-bit Windows 10 or 11 is required."},
    {"old 32-bit machine: one note per group, in group order",
     {.OSName = "Microsoft Windows 10 Home",
      .Architecture = "32-bit",
      .Threads = 4,
      .RAMGB = 3.9,
      .GPUVendor = "Unknown",
      .VRAMGB = 0,
      .DirectX12 = false,
      .AVX = false,
      .AVX2 = false,
      .FreeDiskGB = 12},
     levelBad,
     "level_bad_title",
     "level_bad_badge",
     "level_bad_summary",
     {"rec_os", "rec_cpu", "rec_ram8", "rec_avx", "rec_gpu", "rec_vram_unknown", "rec_storage"},
     "rating_not",
     "rating_not",
     "rating_not",
     "rating_not",
     ""},
    {"AMD without NPU, 4 GB video memory, score 10",
     {.OSName = "Microsoft Windows 11 Home",
      .Architecture = "64-bit",
      .Threads = 12,
      .RAMGB = 16,
      .GPUVendor = "AMD",
      .VRAMGB = 4,
      .DirectX12 = true,
      .AVX = true,
      .FreeDiskGB = 30},
     levelGood,
     "level_good_title",
     "level_good_badge",
     "level_good_summary",
     {"rec_amd_npu", "rec_vram8"},
     "rating_good",
     "rating_good",
     "rating_not",
     "rating_limited",
     ""},
    {"NVIDIA without CUDA, 8 GB video memory, score 15",
     {.OSName = "Microsoft Windows 11 Pro",
      .Architecture = "64-Bit",
      .Threads = 16,
      .RAMGB = 32,
      .GPUVendor = "NVIDIA",
      .VRAMGB = 8,
      .DirectX12 = false,
      .AVX = true,
      .AVX2 = false,
      .FreeDiskGB = 20},
     levelGood,
     "level_good_title",
     "level_good_badge",
     "level_good_summary",
     {"rec_cuda"},
     "rating_good",
     "rating_good",
     "rating_limited",
     "rating_limited",
     "The system meets the main requirements. Actual speed depends on track length, model, and selected "
     "quality level. Vocal extraction: suitable · MIDI: suitable · voice cloning: limited · maximum "
     "quality: limited. Main note: NVIDIA was detected, but CUDA was not ready. Check the graphics driver "
     "installation."},
};

// Evaluates a copy of the example and compares the result in the current language. The summary is
// put together a second time here from its parts: the level's sentence, the four ratings and, if
// there are notes, the first of them.
void checkExample(const workedExample& e) {
    // evaluateResult writes into the record it gets; the copy keeps the shared example unchanged
    // for the second language.
    HardwareResult r = e.record;
    evaluateResult(r);
    EXPECT_EQ(r.Level, e.level);
    EXPECT_EQ(r.Title, expectedText(e.title));
    EXPECT_EQ(r.Badge, expectedText(e.badge));
    std::vector<std::string> notes;
    for (const std::string& key : e.notes)
        notes.push_back(expectedText(key));
    // Comparing whole vectors also catches an extra note, a missing one or a changed order.
    EXPECT_EQ(r.Recommendations, notes);
    EXPECT_EQ(r.VocalRating, expectedText(e.vocal));
    EXPECT_EQ(r.MIDIRating, expectedText(e.midi));
    EXPECT_EQ(r.VoiceRating, expectedText(e.voice));
    EXPECT_EQ(r.MaxQualityRating, expectedText(e.maxQuality));

    // The ratings are taken from the result because the four checks above have already compared
    // them with the expected texts.
    std::string summary = expectedText(e.summary) + " " +
                          format(expectedText("capability_summary"),
                                 {r.VocalRating, r.MIDIRating, r.VoiceRating, r.MaxQualityRating});
    // Only the first note goes into the summary, though the record may hold several: the old
    // 32-bit machine has seven and its summary names just the Windows requirement.
    if (!notes.empty()) summary += " " + expectedText("main_note") + " " + notes.front();
    EXPECT_EQ(r.Summary, summary);
    // The summary built above uses the same joining pattern as the code under test; the text
    // written out in full also fixes the blanks and punctuation between the parts.
    if (!germanUI && !e.englishSummary.empty()) {
        EXPECT_EQ(r.Summary, e.englishSummary);
    }
}

// Runs the whole table once in English and once in German, since titles, ratings and notes are
// stored in the record as finished texts.
TEST(evaluateResult, workedExamplesInBothLanguages) {
    for (bool german : {false, true}) {
        // Created anew in each pass and destroyed at its end, so the language changes only between
        // two complete runs of the table.
        const languageScope language(german);
        for (const workedExample& e : workedExamples) {
            SCOPED_TRACE(std::string(german ? "German: " : "English: ") + e.name);
            checkExample(e);
        }
    }
    const languageScope german(true);
    // One whole German summary, to see the pieces joined.
    HardwareResult r = topSystem;
    evaluateResult(r);
    // The text ends right after the ratings: this system has no notes, so no main note may follow.
    EXPECT_EQ(r.Summary,
              tr("level_excellent_summary") +
                  " Vocal Extraction: geeignet · MIDI: geeignet · Voice Clone: geeignet · maximale "
                  "Qualität: geeignet.");
}

// The levels begin at 3 (limited), 10 (good) and 16 (excellent) points. Each pair of rows differs
// by one point, from one or two inputs, so the rows straddle such a bound: 15 is still good, and
// AVX2 on the same PC makes it 16 and excellent.
TEST(evaluateResult, levelBoundsWithoutBlocking) {
    // Every row: supported OS (2 points), no blocking condition. The pairs sit on both sides of a
    // level bound, so a wrong point value in the row's groups moves the level.
    const struct {
        // The sum lists the points in the order Windows, threads, RAM, AVX, vendor, video memory,
        // disk, DirectX 12; trailing zeros are left out. In "2 = 2+1+0-1-1+0+1" the -1 pair stands
        // for missing AVX and an Intel card.
        const char* name;
        int64_t threads;
        double ram;
        bool avx, avx2;
        const char* vendor;
        // These count only together with the vendor: the NPU brings an AMD system from 1 point to
        // 3, and CUDA brings an NVIDIA system from 2 to 4.
        bool npu, cuda;
        double vram, disk;
        bool dx12;
        int64_t level;
    } cases[] = {
        {"2 = 2+1+0-1-1+0+1", 6, 8, false, false, "Intel", false, false, 0, 20, false, levelBad},
        {"3 = 2+1+0-1-1+0+1+1", 6, 8, false, false, "Intel", false, false, 0, 20, true, levelLimited},
        {"2 = 2+1+0+0-2+0+1 (Unknown)", 6, 8, true, false, "Unknown", false, false, 0, 20, false, levelBad},
        {"3 = 2+1+0+0-2+0+1+1 (Unknown)", 6, 8, true, false, "Unknown", false, false, 0, 20, true,
         levelLimited},
        {"2 = empty vendor text counts as unknown", 6, 8, true, false, "", false, false, 0, 20, false,
         levelBad},
        {"9 = 2+2+2+1+1+0+1 (AMD, no NPU)", 8, 16, true, true, "AMD", false, false, 0, 20, false,
         levelLimited},
        {"10 = 2+2+2+1+1+0+2 (AMD, no NPU)", 8, 16, true, true, "AMD", false, false, 0, 40, false, levelGood},
        {"9 = 2+2+2+0+2+0+1 (NVIDIA, no CUDA)", 8, 16, true, false, "NVIDIA", false, false, 0, 20, false,
         levelLimited},
        {"10 = 2+2+2+0+2+0+1+1 (NVIDIA, no CUDA)", 8, 16, true, false, "NVIDIA", false, false, 0, 20, true,
         levelGood},
        {"15 = 2+4+3+0+3+0+2+1 (AMD with NPU)", 16, 32, true, false, "AMD", true, false, 4, 40, true,
         levelGood},
        {"16 = 2+4+3+1+3+0+2+1 (AMD with NPU)", 16, 32, true, true, "AMD", true, false, 4, 40, true,
         levelExcellent},
        {"15 = 2+3+3+0+4+0+2+1 (NVIDIA with CUDA)", 12, 32, true, false, "NVIDIA", false, true, 4, 40, true,
         levelGood},
        {"16 = 2+3+3+1+4+0+2+1 (NVIDIA with CUDA)", 12, 32, true, true, "NVIDIA", false, true, 4, 40, true,
         levelExcellent},
        {"9 = 2+2+2+0-1+2+1+1 (6 GB video memory)", 8, 16, true, false, "Intel", false, false, 6, 20, true,
         levelLimited},
        {"10 = 2+2+2+0-1+2+2+1 (6 GB video memory)", 8, 16, true, false, "Intel", false, false, 6, 40, true,
         levelGood},
        {"9 = 2+2+2+0-1+3+1 (8 GB video memory)", 8, 16, true, false, "Intel", false, false, 8, 20, false,
         levelLimited},
        {"10 = 2+2+2+0-1+4+1 (12 GB video memory)", 8, 16, true, false, "Intel", false, false, 12, 20, false,
         levelGood},
        {"9 = 2+2+2+0+4-3+2 (3.9 GB video memory)", 8, 16, true, false, "NVIDIA", false, true, 3.9, 40, false,
         levelLimited},
        {"10 = 2+2+2+0+4-3+2+1 (3.9 GB video memory)", 8, 16, true, false, "NVIDIA", false, true, 3.9, 40,
         true, levelGood},
        // A 6 GB CUDA card makes voice cloning suitable, so no cap of the uses hides the bound.
        {"9 = 2-3+3+0+4+2+1 (5 threads)", 5, 32, true, false, "NVIDIA", false, true, 6, 20, false,
         levelLimited},
        {"10 = 2-3+3+0+4+2+2 (5 threads)", 5, 32, true, false, "NVIDIA", false, true, 6, 40, false,
         levelGood},
    };
    const languageScope english(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No throughput is set, so no time estimate can lower a use and, through the cap, the
        // level that the score gives.
        HardwareResult r{.OSName = "Microsoft Windows 11 Pro",
                         .Architecture = "64-bit",
                         .Threads = c.threads,
                         .RAMGB = c.ram,
                         .GPUVendor = c.vendor,
                         .VRAMGB = c.vram,
                         .CUDA = c.cuda,
                         .NPU = c.npu,
                         .DirectX12 = c.dx12,
                         .AVX = c.avx,
                         .AVX2 = c.avx2,
                         .FreeDiskGB = c.disk};
        evaluateResult(r);
        EXPECT_EQ(r.Level, c.level);
    }
}

// 7.99 GB and 19.99 GB would both round to the bound itself and pass. They must block, so the
// comparison has to use the unrounded figures, and a figure of 0, as when nothing was reported,
// blocks as well.
TEST(evaluateResult, blockingThresholdsCompareRawValues) {
    const struct {
        const char* name;
        double ram, disk;
        // Blocking overrides the score: the top system keeps far more points than it needs, yet
        // 19.99 GB of free disk alone makes it levelBad.
        int64_t level;
        std::vector<std::string> notes;
    } cases[] = {
        // Below 16 GB no use is suitable, so the score's level 3 is capped at 1.
        {"8.0 GB memory does not block", 8.0, 500, levelLimited, {"rec_ram16"}},
        {"7.99 GB memory blocks", 7.99, 500, levelBad, {"rec_ram8"}},
        {"15.9 GB memory is below 16", 15.9, 500, levelLimited, {"rec_ram16"}},
        {"20.0 GB free disk: no note", 32, 20.0, levelExcellent, {}},
        {"19.99 GB free disk blocks", 32, 19.99, levelBad, {"rec_storage"}},
        {"no memory reported blocks", 0, 500, levelBad, {"rec_ram8"}},
        {"no disk reported blocks", 32, 0, levelBad, {"rec_storage"}},
    };
    const languageScope english(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the top system, which has no notes, so level and notes can be
        // traced to memory and disk alone.
        HardwareResult r = topSystem;
        r.RAMGB = c.ram;
        r.FreeDiskGB = c.disk;
        evaluateResult(r);
        EXPECT_EQ(r.Level, c.level);
        std::vector<std::string> notes;
        for (const std::string& key : c.notes)
            notes.push_back(englishTexts.at(key));
        // Just one note per group is expected: 7.99 GB gives the note about less than 8 GB, but
        // not the 16 GB recommendation in addition.
        EXPECT_EQ(r.Recommendations, notes);
    }
}

// Wrong results from DirectML add the driver advice and change no score.
TEST(evaluateResult, directMLWithWrongResultsAdvisesTheDriver) {
    const languageScope english(false);
    // Two copies of one system that differ in a single flag, so any difference between the results
    // comes from that flag.
    HardwareResult right = topSystem, wrong = topSystem;
    wrong.DirectMLWrongResults = true;
    evaluateResult(right);
    evaluateResult(wrong);
    // The expected list is the other system's own list plus one entry, which also fixes the place
    // of the driver advice: after the notes both systems share.
    std::vector<std::string> notes = right.Recommendations;
    notes.push_back(englishTexts.at("rec_directml_wrong"));
    EXPECT_EQ(wrong.Recommendations, notes);
    EXPECT_EQ(wrong.Level, right.Level);
}

// Case and blanks matter: "nvidia" and "NVIDIA " with a trailing blank are treated like an unknown
// vendor, even with CUDA present. The support flag must also belong to the vendor: an NPU does not
// replace CUDA on an NVIDIA system, nor CUDA an AMD system's NPU.
TEST(evaluateResult, vendorIsComparedExactly) {
    const struct {
        const char* vendor;
        bool npu, cuda;
        const char* note; // nullptr: the vendor group adds no note
    } cases[] = {
        {"AMD", true, false, nullptr},       {"AMD", false, false, "rec_amd_npu"},
        {"Intel", false, true, "rec_gpu"},   {"NVIDIA", false, true, nullptr},
        {"NVIDIA", true, false, "rec_cuda"}, {"Unknown", true, true, "rec_gpu"},
        {"", false, false, "rec_gpu"},       {"nvidia", false, true, "rec_gpu"},
        {"NVIDIA ", false, true, "rec_gpu"}, {"amd", true, false, "rec_gpu"},
    };
    const languageScope english(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("vendor '") + c.vendor + "'");
        // The 12 GB of video memory and the rest of the top system give no notes, so the list
        // holds the vendor group's note or nothing.
        HardwareResult r = topSystem;
        r.GPUVendor = c.vendor;
        r.NPU = c.npu;
        r.CUDA = c.cuda;
        evaluateResult(r);
        std::vector<std::string> notes;
        // The null test has to come first, because a std::string must not be built from a null
        // pointer.
        if (c.note) notes.push_back(englishTexts.at(c.note));
        EXPECT_EQ(r.Recommendations, notes);
    }
}

// Both fields must fit. Upper and lower case do not matter, and "64-bit" may stand inside a longer
// text such as "ARM 64-bit Processor". The name needs more than the number: "Windows10" without
// the blank is refused, and so are Windows Server and an empty name.
TEST(evaluateResult, osTest) {
    const struct {
        const char* name;
        const char* architecture;
        bool supported;
    } cases[] = {
        {"Microsoft Windows 11 Pro", "64-bit", true},
        {"Microsoft Windows 10 Home", "64-Bit", true},
        {"MICROSOFT WINDOWS 11 ENTERPRISE", "64-BIT", true},
        {"Microsoft Windows 11 Pro", "ARM 64-bit Processor", true},
        {"Microsoft Windows 10 Pro", "32-bit", false},
        {"Microsoft Windows Server 2022 Standard", "64-bit", false},
        {"Microsoft Windows 7 Professional", "64-bit", false},
        {"Microsoft Windows 10Pro", "", false},
        {"", "64-bit", false},
        {"Windows10", "64-bit", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.architecture);
        // Only the two fields that osSupported is to judge are set; memory, threads and the rest
        // keep their defaults and must not matter.
        const HardwareResult r{.OSName = c.name, .Architecture = c.architecture};
        EXPECT_EQ(osSupported(r), c.supported);
    }
}

// Checks the four capability functions without evaluateResult. The rows sit close to the
// thresholds: 12 threads with 32 GB make voice cloning limited without acceleration, while 11
// threads or 31.9 GB make it not recommended.
TEST(evaluateResult, capabilityRatings) {
    const struct {
        const char* name;
        // Passed in directly instead of being derived from a Windows name. False rules out all
        // four uses, even with 64 GB and a 24 GB card.
        bool supported;
        int64_t threads;
        double ram;
        // Voice cloning is suitable with CUDA or DirectML and 6 GB of video memory, or with an NPU
        // whatever the card's memory, as the row with 2 GB shows. Either way it needs 16 GB of
        // RAM, but no minimum of threads: 3 are enough in the CUDA row.
        bool cuda, npu, directML;
        // The bounds are compared unrounded: CUDA with 5.99 GB does not help voice cloning, and
        // 7.99 GB keeps maximum quality at limited.
        double vram;
        const char* vocal;
        const char* midi;
        const char* voice;
        const char* maxQuality;
    } cases[] = {
        {"everything met", true, 8, 32, true, false, false, 8, "suitable", "suitable", "suitable",
         "suitable"},
        {"unsupported OS", false, 32, 64, true, true, true, 24, "not recommended", "not recommended",
         "not recommended", "not recommended"},
        {"4 threads, 8 GB", true, 4, 8, false, false, false, 0, "not recommended", "limited",
         "not recommended", "not recommended"},
        {"3 threads, 64 GB, CUDA", true, 3, 64, true, false, false, 24, "not recommended", "not recommended",
         "suitable", "not recommended"},
        {"6 threads, 8 GB", true, 6, 8, false, false, false, 0, "limited", "limited", "not recommended",
         "not recommended"},
        {"7.99 GB", true, 16, 7.99, true, false, false, 12, "not recommended", "not recommended",
         "not recommended", "not recommended"},
        {"7 threads, 16 GB, NPU, 2 GB video memory", true, 7, 16, false, true, false, 2, "limited", "limited",
         "suitable", "limited"},
        {"8 threads, 32 GB, NPU, 2 GB video memory", true, 8, 32, false, true, false, 2, "suitable",
         "suitable", "suitable", "limited"},
        {"12 threads, 32 GB, no acceleration", true, 12, 32, false, false, false, 0, "suitable", "suitable",
         "limited", "limited"},
        {"11 threads, 32 GB, no acceleration", true, 11, 32, false, false, false, 0, "suitable", "suitable",
         "not recommended", "limited"},
        {"12 threads, 31.9 GB, no acceleration", true, 12, 31.9, false, false, false, 0, "suitable",
         "suitable", "not recommended", "limited"},
        {"CUDA with 5.99 GB", true, 8, 32, true, false, false, 5.99, "suitable", "suitable",
         "not recommended", "limited"},
        {"DirectML with 6 GB, 16 GB", true, 8, 16, false, false, true, 6, "suitable", "suitable", "suitable",
         "limited"},
        {"DirectML with 8 GB, 32 GB", true, 8, 32, false, false, true, 8, "suitable", "suitable", "suitable",
         "suitable"},
        {"CUDA with 7.99 GB, 32 GB", true, 8, 32, true, false, false, 7.99, "suitable", "suitable",
         "suitable", "limited"},
        {"15.9 GB with CUDA", true, 16, 15.9, true, false, false, 12, "limited", "limited", "not recommended",
         "not recommended"},
    };
    // The functions return finished texts, and the table holds the English ones.
    const languageScope english(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record carries no throughput, so nothing but the rules decides the ratings.
        const HardwareResult r{.Threads = c.threads,
                               .RAMGB = c.ram,
                               .VRAMGB = c.vram,
                               .CUDA = c.cuda,
                               .NPU = c.npu,
                               .DirectML = c.directML};
        EXPECT_EQ(capabilityVocal(r, c.supported), c.vocal);
        EXPECT_EQ(capabilityMIDI(r, c.supported), c.midi);
        EXPECT_EQ(capabilityVoice(r, c.supported), c.voice);
        EXPECT_EQ(capabilityMaxQuality(r, c.supported), c.maxQuality);
    }
}

// Evaluating a record that already holds results must behave like a first evaluation. Notes or
// summary parts appended to the old ones would leave the laptop's advice in the result of the
// better machine.
TEST(evaluateResult, secondEvaluationReplacesEverything) {
    const languageScope english(false);
    HardwareResult r = workedExamples[1].record; // office laptop
    evaluateResult(r);
    // The upgrade removes the cause of each of the laptop's three notes: too little RAM, no
    // suitable card and too little video memory. The score rises from 4 to 19.
    r.RAMGB = 32;
    r.GPUVendor = "NVIDIA";
    r.CUDA = true;
    r.VRAMGB = 12;
    evaluateResult(r);
    // This copy gets false old contents in the two places where appending would show, the list and
    // the summary, and must still end with the same summary.
    HardwareResult fresh = r;
    fresh.Recommendations = {"stale"};
    fresh.Summary = "stale";
    evaluateResult(fresh);
    EXPECT_EQ(r.Level, levelExcellent);
    // The first evaluation left three notes here; the second has none to give, so it must clear
    // the list and not merely add to it.
    EXPECT_TRUE(r.Recommendations.empty());
    EXPECT_EQ(r.Summary, fresh.Summary);
    EXPECT_EQ(r.Summary.find("Main note"), std::string::npos);
    // The first and the last position agree, so the ratings were not appended to the summary a
    // second time.
    EXPECT_EQ(r.Summary.find("Vocal extraction"), r.Summary.rfind("Vocal extraction"));
}

// Battery power adds one note after the recommendations and changes nothing else; it is the
// summary's main note only where there is no recommendation, and the report's only note then.
TEST(evaluateResult, batteryNoteFollowsTheRecommendations) {
    // Indexed by the language flag: false picks the English text, true the German one.
    const std::string battery[2] = {
        "Running on battery power: the short performance tests may show less than this PC can do on mains "
        "power.",
        "Akkubetrieb: Die kurzen Leistungstests können weniger zeigen, als dieser PC am Netz leistet."};
    for (const workedExample& e : workedExamples) {
        for (bool german : {false, true}) {
            SCOPED_TRACE(testing::Message() << e.name << (german ? ", German" : ", English"));
            const languageScope language(german);
            // Both records start from the unevaluated example, so the battery flag is the only
            // difference between them.
            HardwareResult mains = e.record;
            evaluateResult(mains);
            HardwareResult onBattery = with(e.record, [](HardwareResult& r) { r.OnBattery = true; });
            evaluateResult(onBattery);

            // The expected list is the one on mains power plus the battery note at its end. At the
            // front it would displace the main note in the summary.
            std::vector<std::string> notes = mains.Recommendations;
            notes.push_back(battery[german]);
            EXPECT_EQ(onBattery.Recommendations, notes);
            // Level, title, badge and all four ratings must be equal: the battery note is advice
            // and neither costs points nor lowers a use.
            EXPECT_EQ(onBattery.Level, mains.Level);
            EXPECT_EQ(onBattery.Title, mains.Title);
            EXPECT_EQ(onBattery.Badge, mains.Badge);
            EXPECT_EQ(onBattery.VocalRating, mains.VocalRating);
            EXPECT_EQ(onBattery.MIDIRating, mains.MIDIRating);
            EXPECT_EQ(onBattery.VoiceRating, mains.VoiceRating);
            EXPECT_EQ(onBattery.MaxQualityRating, mains.MaxQualityRating);
            // The top system has no notes, so the battery note comes first and is quoted as the
            // main note. The office laptop keeps its RAM advice there, and its summary does not
            // change at all.
            if (mains.Recommendations.empty())
                EXPECT_EQ(onBattery.Summary, mains.Summary + " " + tr("main_note") + " " + battery[german]);
            else
                EXPECT_EQ(onBattery.Summary, mains.Summary);
        }
    }
}

// The headline never claims more than its uses: the score's level, then the cap.
TEST(evaluateResult, levelNeverClaimsMoreThanItsUses) {
    // Scores 2 - 3 + 2 + 1 + 1 + 4 + 2 + 1 = 10, which alone would be "good", and nothing blocks
    // it. Yet two threads are too few for three of the uses, and voice cloning has no usable card,
    // so the cap has to take the level down.
    const HardwareResult twoThreadsBigCard{.OSName = "Microsoft Windows 11 Pro",
                                           .Architecture = "64-bit",
                                           .Threads = 2,
                                           .RAMGB = 16,
                                           .GPUVendor = "AMD",
                                           .VRAMGB = 16,
                                           .DirectX12 = true,
                                           .AVX = true,
                                           .AVX2 = true,
                                           .FreeDiskGB = 500};
    const struct {
        const char* name;
        HardwareResult record;
        // The level after the cap, which may be lower than the score in the row's name suggests.
        int64_t level;
        const char* title;   // key stem of title and badge
        const char* summary; // key of the summary's first sentence
    } rows[] = {
        {"top system: all suitable, score 21", workedExamples[0].record, levelExcellent, "level_excellent",
         "level_excellent_summary"},
        {"office laptop: two limited, score 4", workedExamples[1].record, levelLimited, "level_limited",
         "level_limited_summary"},
        {"strong machine with a full disk: blocked", workedExamples[2].record, levelBad, "level_bad",
         "level_bad_summary"},
        {"2 threads, 16 GB card without DirectML: score 10, all not recommended, nothing blocks",
         twoThreadsBigCard, levelBad, "level_bad", "level_capped_summary"},
        {"2 threads, 32 GB, 16 GB card with DirectML: score 11, voice cloning suitable",
         with(twoThreadsBigCard,
              [](HardwareResult& r) {
                  // The extra RAM is worth one more point, and together with DirectML the card
                  // makes voice cloning suitable. One suitable use is enough to keep the level the
                  // score gives, though the other three stay not recommended.
                  r.RAMGB = 32;
                  r.DirectML = true;
              }),
         levelGood, "level_good", "level_good_summary"},
        {"6 threads, 16 GB, 16 GB card: score 14, three limited and voice cloning not recommended",
         with(twoThreadsBigCard, [](HardwareResult& r) { r.Threads = 6; }), levelLimited, "level_limited",
         "level_limited_summary"},
        {"6 threads, 32 GB, 16 GB card: score 15, only limited and not recommended",
         with(twoThreadsBigCard,
              [](HardwareResult& r) {
                  // Six threads instead of two are worth four points, and 32 GB one more, hence
                  // 15. The uses still reach no more than limited, so the headline may not say
                  // "good".
                  r.Threads = 6;
                  r.RAMGB = 32;
              }),
         levelLimited, "level_limited", "level_limited_summary"},
        {"3 threads, 8 GB, RTX with 6 GB: score 9, all not recommended",
         {.OSName = "Microsoft Windows 10 Pro",
          .Architecture = "64-bit",
          .Threads = 3,
          .RAMGB = 8,
          .GPUVendor = "NVIDIA",
          .VRAMGB = 6,
          .CUDA = true,
          .DirectX12 = true,
          .AVX = true,
          .AVX2 = true,
          .FreeDiskGB = 100},
         levelBad,
         "level_bad",
         "level_capped_summary"},
    };
    for (bool german : {false, true}) {
        const languageScope language(german);
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(german ? "German: " : "English: ") + row.name);
            HardwareResult r = row.record;
            evaluateResult(r);
            EXPECT_EQ(r.Level, row.level);
            const std::string stem = row.title;
            // Title and badge follow the final level, so a capped PC and a blocked one share them.
            // Only the summary's first sentence tells the two cases apart: level_capped_summary
            // against level_bad_summary.
            EXPECT_EQ(r.Title, tr(stem + "_title"));
            EXPECT_EQ(r.Badge, tr(stem + "_badge"));
            // rfind with position 0 can match only at the very start, so this tests for a prefix.
            // The blank in the search text shows that the sentence is complete and the ratings
            // follow.
            EXPECT_EQ(r.Summary.rfind(tr(row.summary) + " ", 0), 0u) << r.Summary;
            // Searched without the blank, as nothing has to follow the sentence once the ratings
            // are left out.
            EXPECT_EQ(summaryWithoutRatings(r).rfind(tr(row.summary), 0), 0u);
        }
    }
}

// One suitable use, in whatever position, leaves the level alone. Without one, a limited use
// allows at most levelLimited, and if all four are not recommended the level is levelBad. A low
// level is not raised: levelBad stays even with four suitable uses.
TEST(cappedLevel, onlyEverLowers) {
    const useRating G = ratingGood, L = ratingLimited, N = ratingNot;
    const struct {
        int64_t level;
        // The four ratings in the order of the uses; the rows with a single G in the first or the
        // third place show that the position does not matter.
        useRating ratings[4];
        int64_t capped;
    } rows[] = {
        {levelExcellent, {G, N, N, N}, levelExcellent},
        {levelExcellent, {L, L, N, L}, levelLimited},
        {levelGood, {L, N, N, N}, levelLimited},
        {levelGood, {N, N, N, N}, levelBad},
        {levelLimited, {L, L, L, L}, levelLimited},
        {levelLimited, {N, N, N, N}, levelBad},
        {levelBad, {G, G, G, G}, levelBad},
        {levelBad, {L, N, N, N}, levelBad},
        {levelGood, {N, N, G, N}, levelGood},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.level << ": " << row.ratings[0] << row.ratings[1]
                                        << row.ratings[2] << row.ratings[3]);
        EXPECT_EQ(cappedLevel(row.level, row.ratings), row.capped);
    }
}

// The first condition of a rating that fails, in words with this PC's figures; nothing for a
// suitable use.
TEST(judgeUse, limitIsTheFirstFailingCondition) {
    using judge = useJudgement (*)(const HardwareResult&, bool);
    // The rows also fix the order in which conditions are tested. With 7.99 GB and 2 threads vocal
    // extraction names the memory, while MIDI with 6 threads and 8 GB names the threads.
    const struct {
        const char* name;
        // Points to one of the four rule functions, so that one loop can check them all.
        judge use;
        bool supported;
        HardwareResult record;
        // The limit names what the next better rating needs, not what the best one needs: vocal
        // extraction with 2 threads asks for 6 (limited), and with 6 threads for 8 (suitable).
        useRating rating;
        // The key and the text are both empty for a suitable use.
        const char* key;
        // The PC's own figure is cut to one decimal and not rounded. Rounded, 7.99 GB would read
        // "needs 8 GB; this PC has 8 GB", which contradicts itself; 15.96 GB likewise reads 15.9.
        const char* text;
    } rows[] = {
        {"vocal, 32-bit",
         judgeVocal,
         false,
         {.Threads = 16, .RAMGB = 32},
         ratingNot,
         "limit_os",
         "needs 64-bit Windows 10 or 11"},
        {"vocal, 7.99 GB",
         judgeVocal,
         true,
         {.Threads = 2, .RAMGB = 7.99},
         ratingNot,
         "limit_memory",
         "needs 8 GB of memory; this PC has 7.9 GB"},
        {"vocal, 2 threads",
         judgeVocal,
         true,
         {.Threads = 2, .RAMGB = 16},
         ratingNot,
         "limit_threads",
         "needs 6 threads; this PC has 2"},
        {"vocal, 15.96 GB reads below 16",
         judgeVocal,
         true,
         {.Threads = 6, .RAMGB = 15.96},
         ratingLimited,
         "limit_memory",
         "needs 16 GB of memory; this PC has 15.9 GB"},
        {"vocal, 6 threads",
         judgeVocal,
         true,
         {.Threads = 6, .RAMGB = 16},
         ratingLimited,
         "limit_threads",
         "needs 8 threads; this PC has 6"},
        {"vocal, suitable", judgeVocal, true, {.Threads = 8, .RAMGB = 16}, ratingGood, "", ""},
        {"MIDI, 3 threads",
         judgeMIDI,
         true,
         {.Threads = 3, .RAMGB = 8},
         ratingNot,
         "limit_threads",
         "needs 4 threads; this PC has 3"},
        {"MIDI, threads before memory",
         judgeMIDI,
         true,
         {.Threads = 6, .RAMGB = 8},
         ratingLimited,
         "limit_threads",
         "needs 8 threads; this PC has 6"},
        {"MIDI, 8 GB",
         judgeMIDI,
         true,
         {.Threads = 8, .RAMGB = 8},
         ratingLimited,
         "limit_memory",
         "needs 16 GB of memory; this PC has 8 GB"},
        {"voice, 8 GB",
         judgeVoice,
         true,
         {.Threads = 16, .RAMGB = 8},
         ratingNot,
         "limit_memory",
         "needs 16 GB of memory; this PC has 8 GB"},
        {"voice, no card",
         judgeVoice,
         true,
         {.Threads = 8, .RAMGB = 16},
         ratingNot,
         "limit_graphics",
         "needs a CUDA or DirectML graphics card with 6 GB"},
        {"voice, big machine without a card",
         judgeVoice,
         true,
         {.Threads = 12, .RAMGB = 32},
         ratingLimited,
         "limit_graphics",
         "needs a CUDA or DirectML graphics card with 6 GB"},
        {"voice, CUDA with 4 GB",
         judgeVoice,
         true,
         {.Threads = 12, .RAMGB = 32, .VRAMGB = 4, .CUDA = true},
         ratingLimited,
         "limit_graphics_memory",
         "needs a CUDA or DirectML graphics card with 6 GB; this PC's card has 4 GB"},
        {"voice, DirectML with unknown video memory",
         judgeVoice,
         true,
         {.Threads = 8, .RAMGB = 16, .VRAMGB = 0, .DirectML = true},
         ratingNot,
         "limit_graphics",
         "needs a CUDA or DirectML graphics card with 6 GB"},
        {"voice, NPU", judgeVoice, true, {.Threads = 2, .RAMGB = 16, .NPU = true}, ratingGood, "", ""},
        {"maximum quality, 5 threads",
         judgeMaxQuality,
         true,
         {.Threads = 5, .RAMGB = 64},
         ratingNot,
         "limit_threads",
         "needs 6 threads; this PC has 5"},
        {"maximum quality, 16 GB",
         judgeMaxQuality,
         true,
         {.Threads = 6, .RAMGB = 16},
         ratingLimited,
         "limit_memory",
         "needs 32 GB of memory; this PC has 16 GB"},
        {"maximum quality, 6 threads",
         judgeMaxQuality,
         true,
         {.Threads = 6, .RAMGB = 32},
         ratingLimited,
         "limit_threads",
         "needs 8 threads; this PC has 6"},
        {"maximum quality, CUDA with 7.99 GB",
         judgeMaxQuality,
         true,
         {.Threads = 8, .RAMGB = 32, .VRAMGB = 7.99, .CUDA = true},
         ratingLimited,
         "limit_graphics_memory",
         "needs a CUDA or DirectML graphics card with 8 GB; this PC's card has 7.9 GB"},
        {"maximum quality, NPU only",
         judgeMaxQuality,
         true,
         {.Threads = 8, .RAMGB = 32, .VRAMGB = 2, .NPU = true},
         ratingLimited,
         "limit_graphics",
         "needs a CUDA or DirectML graphics card with 8 GB"},
        {"maximum quality, suitable",
         judgeMaxQuality,
         true,
         {.Threads = 8, .RAMGB = 32, .VRAMGB = 8, .DirectML = true},
         ratingGood,
         "",
         ""},
        {"voice, a 16 GB card without DirectML: the card and DirectML's reason",
         judgeVoice,
         true,
         {.Threads = 2,
          .RAMGB = 24,
          .VRAMGB = 16,
          .DirectMLError = "DirectML.dll is not in the system folder"},
         ratingNot,
         "limit_graphics_api",
         "the graphics card has 16 GB, but DirectML is not available: DirectML.dll is not in the system "
         "folder"},
        {"maximum quality, a 7.9 GB card without DirectML: too little memory comes first",
         judgeMaxQuality,
         true,
         {.Threads = 8, .RAMGB = 32, .VRAMGB = 7.9, .DirectMLError = "DMLCreateDevice failed (0x887A0004)"},
         ratingLimited,
         "limit_graphics",
         "needs a CUDA or DirectML graphics card with 8 GB"},
    };
    const languageScope english(false);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rules are called directly, so no time estimate takes part in the rating or the
        // limit.
        const useJudgement j = row.use(row.record, row.supported);
        EXPECT_EQ(j.rating, row.rating);
        EXPECT_EQ(j.limitKey, row.key);
        // The text names the card's memory only if CUDA or DirectML is present and the memory is
        // known. A card that is big enough but lacks DirectML gets the reason from DirectMLError
        // instead.
        EXPECT_EQ(j.limitText, row.text);
    }
}

// One text for each kind of limit except those of time and of missing DirectML, with figures
// filled in where the text has them.
TEST(judgeUse, limitTextsInGerman) {
    const languageScope german(true);
    EXPECT_EQ(judgeVocal({.Threads = 2, .RAMGB = 16}, true).limitText, "benötigt 6 Threads; dieser PC hat 2");
    // The figure keeps its decimal point in the German text as well: 15.8, not 15,8.
    EXPECT_EQ(judgeMIDI({.Threads = 8, .RAMGB = 15.8}, true).limitText,
              "benötigt 16 GB Arbeitsspeicher; dieser PC hat 15.8 GB");
    EXPECT_EQ(judgeVoice({.Threads = 8, .RAMGB = 16}, true).limitText,
              "benötigt eine CUDA- oder DirectML-Grafikkarte mit 6 GB");
    EXPECT_EQ(judgeMaxQuality({.Threads = 8, .RAMGB = 32, .VRAMGB = 4, .CUDA = true}, true).limitText,
              "benötigt eine CUDA- oder DirectML-Grafikkarte mit 8 GB; die Karte dieses PCs hat 4 GB");
    // An empty record would also fail on memory and threads; the Windows requirement is tested
    // first and is the one named.
    EXPECT_EQ(judgeVocal({}, false).limitText, "benötigt 64-Bit-Windows 10 oder 11");
}

// A rating never stands above its time: each use's bounds, just under, at and just over.
TEST(ratingByTime, boundsOfEachUse) {
    const struct {
        useKind use;
        // Seconds: 5 and 30 minutes for the first three uses, 15 minutes and 2 hours for maximum
        // quality. They are written out here and not read from the calibration, so a change there
        // has to be made here too.
        double suitableUpTo, limitedUpTo;
    } uses[] = {
        {useVocal, 300, 1800}, {useMIDI, 300, 1800}, {useVoice, 300, 1800}, {useMaxQuality, 900, 7200}};
    for (const auto& use : uses) {
        SCOPED_TRACE(useName(use.use));
        // ratingByTime reads its bounds from this row, which is then held against the figures
        // written in the table above.
        const useCalibration& c = calibrationOf(use.use);
        const struct {
            double seconds;
            useRating rating;
        } rows[] = {
            {1, ratingGood},
            {use.suitableUpTo - 0.01, ratingGood},
            {use.suitableUpTo, ratingGood},
            {use.suitableUpTo + 0.01, ratingLimited},
            {use.limitedUpTo - 0.01, ratingLimited},
            {use.limitedUpTo, ratingLimited},
            {use.limitedUpTo + 0.01, ratingNot},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.seconds);
            // Both bounds are inclusive: a time of exactly 300 s is still suitable for vocal
            // extraction, and 300.01 s is limited.
            EXPECT_EQ(ratingByTime(c, row.seconds), row.rating);
        }
    }
}

// judgeUse: the rule, then the cap of the estimate, which only ever lowers and then names the time.
TEST(judgeUse, theEstimateCapsTheRule) {
    // Meets the rules of all four uses and has no throughput figure, so each row below lowers a
    // rating only through the fields it changes.
    const HardwareResult big{.OSName = "Microsoft Windows 11 Pro",
                             .Architecture = "64-bit",
                             .Threads = 16,
                             .RAMGB = 32,
                             .VRAMGB = 12,
                             .CUDA = true};
    const struct {
        const char* name;
        useKind use;
        HardwareResult record;
        useRating rating;
        // Where the time comes from; it decides whether a slow processor can lower the rating at
        // all.
        estimatePath path;
        // limit_time only if the time lowered the rating. If the rule had already set it, the
        // rule's own key stays.
        const char* limitKey;
        const char* limitText;
    } rows[] = {
        {"vocal on a fast card: suitable", useVocal,
         with(big, [](HardwareResult& r) { r.GPUComputeGFLOPS = 12000; }), ratingGood, estimatePath::gpu, "",
         ""},
        // 1 + 240 × 50 / (40 × 0.08) = 3751 s, in 5-minute steps 65 min
        {"vocal on a slow processor: over an hour, not recommended", useVocal,
         with(big,
              [](HardwareResult& r) {
                  // Without CUDA, and with DirectML not set, the card cannot be used, so the time
                  // comes from the processor's figure.
                  r.CUDA = false;
                  r.CPUVectorGFLOPS = 40;
              }),
         ratingNot, estimatePath::cpu, "limit_time", "about 1 h 5 min for a 4-minute song"},
        // 1 + 240 × 50 / (100 × 0.08) = 1501 s: past 5 min, within 30
        {"vocal at 25 min: limited by its time", useVocal,
         with(big,
              [](HardwareResult& r) {
                  r.CUDA = false;
                  r.CPUVectorGFLOPS = 100;
              }),
         ratingLimited, estimatePath::cpu, "limit_time", "about 25 min for a 4-minute song"},
        {"vocal limited by its rule and quick: the rule's reason stays", useVocal,
         with(big,
              [](HardwareResult& r) {
                  // The card needs only 13 s, well within the 5 minutes, so the cap has nothing to
                  // lower, and the thread count remains the reason.
                  r.Threads = 6;
                  r.GPUComputeGFLOPS = 12000;
              }),
         ratingLimited, estimatePath::gpu, "limit_threads", "needs 8 threads; this PC has 6"},
        {"no estimate: the rule stands", useVocal,
         with(big,
              [](HardwareResult& r) {
                  // Zero stands for "not measured". A missing time is no reason to lower a rating,
                  // so the use stays suitable.
                  r.CUDA = false;
                  r.CPUVectorGFLOPS = 0;
              }),
         ratingGood, estimatePath::cpu, "", ""},
        {"voice on an NPU alone: suitable, on the NPU, no cap from a slow processor", useVoice,
         with(big,
              [](HardwareResult& r) {
                  // At 10 GFLOPS the processor would need hours. The NPU carries voice cloning and
                  // has no measured time, so the processor's time must not be held against it.
                  r.CUDA = false;
                  r.VRAMGB = 0.5;
                  r.NPU = true;
                  r.CPUVectorGFLOPS = 10;
              }),
         ratingGood, estimatePath::npu, "", ""},
        {"maximum quality on an NPU with an 8 GB card without DirectML: the NPU", useMaxQuality,
         with(big,
              [](HardwareResult& r) {
                  // 8 GB is enough for the rule, but without CUDA or DirectML the card cannot take
                  // the work, so the NPU is the path and no time caps the rating.
                  r.CUDA = false;
                  r.VRAMGB = 8;
                  r.NPU = true;
                  r.CPUVectorGFLOPS = 10;
              }),
         ratingGood, estimatePath::npu, "", ""},
        {"voice with an NPU and DirectML: the graphics card, capped by its time", useVoice,
         with(big,
              [](HardwareResult& r) {
                  // A usable card goes before the NPU. Its time is 3 + 240 × 110 / (20 × 0.10) =
                  // 13203 s, far past the 30 minutes, so the rating falls although an NPU is
                  // present.
                  r.CUDA = false;
                  r.DirectML = true;
                  r.NPU = true;
                  r.GPUComputeGFLOPS = 20;
              }),
         ratingNot, estimatePath::gpu, "limit_time", "more than 2 h for a 4-minute song"},
        {"vocal with an NPU: the NPU does not count, the processor's time does", useVocal,
         with(big,
              [](HardwareResult& r) {
                  // The same 3751 s on the processor as in the row without an NPU: for vocal
                  // extraction the NPU changes neither the path nor the rating.
                  r.CUDA = false;
                  r.NPU = true;
                  r.CPUVectorGFLOPS = 40;
              }),
         ratingNot, estimatePath::cpu, "limit_time", "about 1 h 5 min for a 4-minute song"},
    };
    const languageScope english(false);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // This overload of judgeUse takes the use and returns the verdict after the cap, together
        // with the estimate it was based on.
        const useVerdict v = judgeUse(row.use, row.record, true);
        EXPECT_EQ(v.rating, row.rating);
        EXPECT_EQ(v.estimate.path, row.path);
        EXPECT_EQ(v.limitKey, row.limitKey);
        EXPECT_EQ(v.limitText, row.limitText);
        // The rule is called once more by itself for comparison. The check relies on the enum's
        // values rising from "not recommended" to "suitable".
        EXPECT_LE(v.rating, useDefinitionOf(row.use).rule(row.record, true).rating) << "only ever lowers";
        // The NPU path has an outcome of its own, so its text says that nothing was measured there
        // instead of blaming the processor.
        if (row.path == estimatePath::npu) {
            EXPECT_EQ(v.estimate.outcome, estimateNotMeasuredOnNPU);
            EXPECT_EQ(estimateText(v.estimate), "not measured on the NPU");
        }
    }
}

// The record carries the capped ratings, and the level's cap applies to them.
TEST(evaluateResult, recordsTheCappedRatings) {
    // A card with 16 GB but without CUDA or DirectML, so all four times come from the processor's
    // 40 GFLOPS.
    HardwareResult r{.OSName = "Microsoft Windows 11 Pro",
                     .Architecture = "64-bit",
                     .Threads = 16,
                     .RAMGB = 32,
                     .GPUVendor = "AMD",
                     .VRAMGB = 16,
                     .DirectX12 = true,
                     .AVX2 = true,
                     .FreeDiskGB = 500,
                     .CPUVectorGFLOPS = 40,
                     .DirectMLError = "DirectML.dll is not in the system folder"};
    const languageScope english(false);
    evaluateResult(r);
    // By the rules vocal and MIDI are suitable, voice and maximum quality limited; at 40 GFLOPS
    // every use takes far too long but MIDI (1 + 240 / (40 × 0.05) = 121 s).
    EXPECT_EQ(r.VocalRating, "not recommended");
    // 121 s is within the 5 minutes for "suitable", so this rating stays as its rule gives it.
    EXPECT_EQ(r.MIDIRating, "suitable");
    EXPECT_EQ(r.VoiceRating, "not recommended");
    EXPECT_EQ(r.MaxQualityRating, "not recommended");
    // The summary has to quote the ratings after the cap; with those of the rules it would call
    // vocal extraction suitable.
    EXPECT_NE(r.Summary.find("Vocal extraction: not recommended · MIDI: suitable"), std::string::npos);
    // The same record is evaluated again with only the throughput lowered, which takes away the
    // last suitable use.
    r.CPUVectorGFLOPS = 1;
    evaluateResult(r); // MIDI: 1 + 240 / 0.05 = 4801 s as well
    EXPECT_EQ(r.MIDIRating, "not recommended");
    // No requirement is missing, so it is the cap that brings the level down here, through the
    // ratings the times have already lowered.
    EXPECT_EQ(r.Level, levelBad);
    // The opening sentence for a capped level says that installing is possible. The one for a
    // blocked level would wrongly claim that a core requirement is missing.
    EXPECT_EQ(
        r.Summary.rfind("Tonvelo Pro can be installed, but none of its uses is recommended on this PC. ", 0),
        0u);
}

// Empty texts are dropped, and a later repeat is left out without moving the first one. The
// comparison is case-sensitive, so "a" and "A" both stay.
TEST(uniqueStrings, keepsFirstOccurrencesInOrder) {
    EXPECT_EQ(uniqueStrings({}), std::vector<std::string>{});
    EXPECT_EQ(uniqueStrings({"", ""}), std::vector<std::string>{});
    // The parentheses around the expected vector are needed: the macro would otherwise take the
    // commas inside the braces as separators between its own arguments.
    EXPECT_EQ(uniqueStrings({"b", "", "a", "b", "A", "a", "c"}),
              (std::vector<std::string>{"b", "a", "A", "c"}));
}

} // namespace
