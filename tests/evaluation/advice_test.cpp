// What would help: the change found for each kind of shortfall, the smallest set, the change
// that helps most, and that applying the advice really makes the use suitable.
#include <gtest/gtest.h>

#include "evaluation/advice.h"
#include "evaluation/evaluate.h"
#include "support/language_scope.h"

namespace {

// A PC that suits every use: Windows 11, 12 threads, 32 GB, a 12 GB CUDA card.
HardwareResult strongPc() {
    // The tests weaken a copy of this record, so a use that stops being suitable does so because
    // of the fields the test changed. Raising a requirement above these values would break the
    // tests that expect no advice for this PC.
    return {.OSName = "Microsoft Windows 11 Pro",
            .Architecture = "64-bit",
            .Cores = 6,
            .Threads = 12,
            .RAMGB = 32,
            .GPUVendor = "NVIDIA",
            .VRAMGB = 12,
            .CUDA = true,
            .CPUVectorGFLOPS = 650,
            .GPUComputeGFLOPS = 11500};
}

// Only the good rating counts: a use with any lesser rating is one that advice has to deal with.
bool suitable(useKind use, const HardwareResult& r) {
    return judgeUse(use, r, osSupported(r)).rating == ratingGood;
}

// Each row takes a fresh strong PC, weakens it and expects exactly the changes that undo the
// damage, in the listed order.
TEST(advice, theChangeForEachShortfall) {
    struct row {
        const char* name;
        useKind use;
        void (*weaken)(HardwareResult&);
        std::vector<hardwareChange> expected;
    };
    // The number in a change is the total to reach, not the amount to add: a card with 4 GB leads
    // to 6, and 16 GB of memory leads to 32 for maximum quality. Driver and Windows changes have
    // no amount and carry 0. Where both memory and threads are short, memory comes first.
    const row rows[] = {
        {"too few threads", useVocal, [](HardwareResult& r) { r.Threads = 4; }, {{changeKind::threads, 8}}},
        {"too little memory", useVocal, [](HardwareResult& r) { r.RAMGB = 8; }, {{changeKind::memory, 16}}},
        {"too little video memory",
         useVoice,
         [](HardwareResult& r) { r.VRAMGB = 4; },
         {{changeKind::graphicsCard, 6}}},
        {"no CUDA or DirectML at all",
         useVoice,
         [](HardwareResult& r) { r.GPUVendor = "Intel", r.CUDA = false, r.VRAMGB = 0.5; },
         {{changeKind::graphicsCard, 6}}},
        {"NVIDIA without CUDA",
         useVoice,
         [](HardwareResult& r) { r.CUDA = false; },
         {{changeKind::driver, 0}}},
        {"DirectML computes wrongly",
         useMaxQuality,
         [](HardwareResult& r) {
             // The card keeps its 12 GB, so its size is no shortfall; wrong results must lead to a
             // driver change and not to another card.
             r.GPUVendor = "AMD", r.CUDA = false, r.DirectMLWrongResults = true;
             r.DirectMLError =
                 "wrong results in single precision: matrix multiply: row 0, column 0 is 0 instead of 3";
         },
         {{changeKind::driver, 0}}},
        {"Windows 7",
         useMIDI,
         [](HardwareResult& r) { r.OSName = "Microsoft Windows 7 Professional"; },
         {{changeKind::windows, 0}}},
        {"two shortfalls: memory and threads",
         useVocal,
         [](HardwareResult& r) { r.RAMGB = 8, r.Threads = 4; },
         {{changeKind::memory, 16}, {changeKind::threads, 8}}},
        {"maximum quality wants 32 GB",
         useMaxQuality,
         [](HardwareResult& r) { r.RAMGB = 16; },
         {{changeKind::memory, 32}}},
    };
    // The argument is true for German and false for English.
    const languageScope english(false);
    for (const row& c : rows) {
        SCOPED_TRACE(c.name);
        HardwareResult r = strongPc();
        c.weaken(r);
        // Makes sure the weakening took effect. If a rule were relaxed so that the use stayed
        // suitable, the row would stop here instead of failing later with a confusing message
        // about missing advice.
        ASSERT_FALSE(suitable(c.use, r));
        const std::optional<useAdvice> advice = adviceFor(c.use, r);
        ASSERT_TRUE(advice.has_value());
        EXPECT_EQ(advice->changes, c.expected);
        // The estimate belongs to the PC after the changes, so it must exist even where the
        // weakened PC cannot run the use.
        EXPECT_EQ(advice->estimateWith.outcome, estimateMade);
    }
    EXPECT_FALSE(adviceFor(useVocal, strongPc()).has_value()) << "no advice for a suitable use";
}

// The property that keeps advice and rules together: on a grid of PCs, every use that is not
// suitable gets changes that make it suitable when applied, and its time is the changed PC's.
TEST(advice, applyingTheAdviceMakesTheUseSuitable) {
    const languageScope english(false);
    int advised = 0;
    // The grid has 5 x 5 x 6 x 3 = 450 PCs, and each is judged for every use in the table. 15.9
    // and 16.0 GB lie on either side of a memory limit, so an error at the boundary shows up.
    for (const int64_t threads : {2, 4, 6, 8, 12})
        for (const double ram : {4.0, 8.0, 15.9, 16.0, 32.0})
            for (const double vram : {0.0, 2.0, 4.0, 6.0, 8.0, 12.0})
                for (const int api : {0, 1, 2}) { // none, CUDA, DirectML
                    HardwareResult r = strongPc();
                    r.Threads = threads, r.RAMGB = ram, r.VRAMGB = vram;
                    r.CUDA = api == 1, r.DirectML = api == 2;
                    // CUDA comes with an NVIDIA card and the other two cases with AMD, so the grid
                    // has no NVIDIA card without CUDA. That case is in the table of shortfalls
                    // above, where the answer is a driver.
                    r.GPUVendor = api == 1 ? "NVIDIA" : "AMD";
                    // Processor throughput grows with the threads, 200 GFLOPS for 4 and 600 for
                    // 12, so a change of threads is judged on PCs of plausible speed. The graphics
                    // throughput stays that of the strong PC.
                    r.CPUVectorGFLOPS = 50.0 * double(threads);
                    for (const useDefinition& d : useTable()) {
                        const std::optional<useAdvice> advice = adviceFor(d.use, r);
                        // Checks both directions: a suitable use must get no advice, and any other
                        // use must get advice with at least one change.
                        if (suitable(d.use, r)) {
                            EXPECT_FALSE(advice.has_value());
                            continue;
                        }
                        ASSERT_TRUE(advice.has_value());
                        SCOPED_TRACE(adviceText(*advice));
                        ASSERT_FALSE(advice->changes.empty()) << d.jsonKey;
                        const HardwareResult changed = withChanges(r, advice->changes);
                        EXPECT_TRUE(suitable(d.use, changed)) << d.jsonKey;
                        // Compares the seconds exactly: the time promised in the advice has to
                        // come from the same calculation as judging the changed PC, not from a
                        // separate approximation.
                        EXPECT_EQ(advice->estimateWith.seconds,
                                  judgeUse(d.use, changed, osSupported(changed)).estimate.seconds);
                        ++advised;
                    }
                }
    // Guards against an empty success: if nearly every use were suitable, the loop would skip its
    // main checks and still pass.
    EXPECT_GT(advised, 500);
}

TEST(advice, whatHelpsMost) {
    const languageScope english(false);
    // 8 GB and no card: 16 GB of memory makes vocal and MIDI extraction suitable; no card alone
    // makes any use suitable.
    HardwareResult office = strongPc();
    // The 12 threads of the strong PC remain, so memory is all that vocal and MIDI extraction
    // lack.
    office.RAMGB = 8, office.GPUVendor = "Intel", office.CUDA = false, office.VRAMGB = 0.5;
    std::optional<helpfulChange> most = mostHelpfulChange(office);
    ASSERT_TRUE(most.has_value());
    EXPECT_EQ(most->change, (hardwareChange{changeKind::memory, 16}));
    EXPECT_EQ(most->uses, (std::vector<useKind>{useVocal, useMIDI}));
    // The estimates run parallel to the uses, so index 0 is vocal and 1 is MIDI extraction. The
    // durations are formatted from the result itself, which keeps this check on the wording and
    // not on the throughput figures.
    EXPECT_EQ(mostHelpfulText(*most), "What would help most: 16 GB of memory: Vocal Extraction about " +
                                          durationText(most->estimates[0].seconds) +
                                          ", MIDI Extraction about " +
                                          durationText(most->estimates[1].seconds) + ".");
    // A tie (the driver and a 6 GB card each make voice cloning suitable): the driver, first in
    // the order.
    HardwareResult noCuda = strongPc();
    // 16 GB is too little for maximum quality, so neither the driver nor a card alone can win that
    // use as well and break the tie.
    noCuda.CUDA = false, noCuda.VRAMGB = 8, noCuda.RAMGB = 16;
    most = mostHelpfulChange(noCuda);
    ASSERT_TRUE(most.has_value());
    EXPECT_EQ(most->change, (hardwareChange{changeKind::driver, 0}));
    // Every use suitable: nothing to say.
    EXPECT_FALSE(mostHelpfulChange(strongPc()).has_value());
}

// The three PCs of docs/estimate.md, with the throughputs assumed there: the advice per use and
// what helps most, as the report states them.
TEST(advice, theThreePcs) {
    const struct {
        const char* name;
        HardwareResult record;
        const char* mostHelpful;    // null: none
        // Read with the useKind as index, so the texts must stand in the order of its values:
        // vocal, MIDI, voice, maximum quality.
        const char* uses[useCount]; // null: suitable
    } pcs[] = {
        {"GTX 1650 laptop",
         {.OSName = "Microsoft Windows 11 Home",
          .Architecture = "64-bit",
          .Cores = 4,
          .Threads = 8,
          .RAMGB = 8,
          .GPUVendor = "NVIDIA",
          .VRAMGB = 4,
          .CUDA = true,
          .DirectML = true,
          .CPUVectorGFLOPS = 380,
          .GPUComputeGFLOPS = 2900},
         "What would help most: 16 GB of memory: Vocal Extraction about 44 s, MIDI Extraction about 19 s.",
         {"16 GB of memory, then about 44 s · graphics card",
          "16 GB of memory, then about 19 s · graphics card",
          "16 GB of memory + a graphics card with 6 GB (CUDA or DirectML), then about 42 s · graphics card",
          "32 GB of memory + a graphics card with 8 GB (CUDA or DirectML), then about 4 min · graphics "
          "card"}},
        {"RTX 3060 desktop",
         {.OSName = "Microsoft Windows 11 Pro",
          .Architecture = "64-bit",
          .Cores = 6,
          .Threads = 12,
          .RAMGB = 16,
          .GPUVendor = "NVIDIA",
          .VRAMGB = 12,
          .CUDA = true,
          .DirectML = true,
          .CPUVectorGFLOPS = 650,
          .GPUComputeGFLOPS = 11500},
         "What would help most: 32 GB of memory: Maximum quality mode about 5 min.",
         {nullptr, nullptr, nullptr, "32 GB of memory, then about 5 min · graphics card"}},
        {"office PC",
         {.OSName = "Microsoft Windows 10 Pro",
          .Architecture = "64-bit",
          .Cores = 4,
          .Threads = 4,
          .RAMGB = 8,
          .GPUVendor = "Intel",
          .VRAMGB = 0.125,
          .DirectML = true,
          .CPUVectorGFLOPS = 300,
          .GPUComputeGFLOPS = 350},
         nullptr,
         {"16 GB of memory + a PC with 8 threads, then about 4 min · processor",
          "16 GB of memory + a PC with 8 threads, then about 9 s · processor",
          "16 GB of memory + a graphics card with 6 GB (CUDA or DirectML), then about 42 s · graphics card",
          "32 GB of memory + a graphics card with 8 GB (CUDA or DirectML) + a PC with 8 threads, then about "
          "4 min · "
          "graphics card"}},
    };
    const languageScope english(false);
    // The laptop shows how the winner is found: 16 GB alone serves vocal and MIDI extraction,
    // while the other two uses also need a card. The desktop lacks one thing for one use. On the
    // office PC each use needs at least two changes, so no single change helps and the result is
    // empty.
    for (const auto& pc : pcs) {
        SCOPED_TRACE(pc.name);
        const std::optional<helpfulChange> most = mostHelpfulChange(pc.record);
        // No result and a null expectation both become the empty string, so one comparison checks
        // whether there is a text and what it says.
        EXPECT_EQ(most ? mostHelpfulText(*most) : std::string(), pc.mostHelpful ? pc.mostHelpful : "");
        for (const useDefinition& d : useTable()) {
            const std::optional<useAdvice> advice = adviceFor(d.use, pc.record);
            EXPECT_EQ(advice ? adviceText(*advice) : std::string(), pc.uses[d.use] ? pc.uses[d.use] : "")
                << d.jsonKey;
        }
    }
}

TEST(advice, textsInBothLanguages) {
    // Built by hand, so the texts are checked without the rules that choose the changes.
    useAdvice advice{useVocal, {{changeKind::memory, 16}, {changeKind::threads, 8}}, {}};
    // 180 seconds give "about 3 min" and the cpu path gives "processor"; the other two numbers, 90
    // and 360, do not appear in the text.
    advice.estimateWith = {estimateMade, estimatePath::cpu, 180, 90, 360};
    const struct {
        bool german;
        const char* text;
        const char* card;
    } rows[] = {
        {false, "16 GB of memory + a PC with 8 threads, then about 3 min · processor",
         "a graphics card with 8 GB (CUDA or DirectML)"},
        {true, "16 GB Arbeitsspeicher + ein PC mit 8 Threads, dann etwa 3 min · Prozessor",
         "eine Grafikkarte mit 8 GB (CUDA oder DirectML)"},
    };
    for (const auto& c : rows) {
        const languageScope language(c.german);
        EXPECT_EQ(adviceText(advice), c.text);
        // A single change has no "then about" part, because the time belongs to the advice as a
        // whole.
        EXPECT_EQ(changeText({changeKind::graphicsCard, 8}), c.card);
    }
}

} // namespace
