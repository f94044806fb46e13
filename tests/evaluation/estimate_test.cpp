// The time estimate for a 4-minute song: the path rule, the formula, the texts with each rounding
// boundary, and what the product says for a few real PCs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "evaluation/estimate.h"
#include "evaluation/use_rows.h"
#include "support/language_scope.h"

namespace {

TEST(durationText, roundingBoundaries) {
    const struct {
        double seconds;
        // The English duration without "about"; the loop derives the text expected from aboutText
        // from it.
        const char* english;
    } rows[] = {
        {0, "1 s"},
        {0.4, "1 s"},
        {1, "1 s"},
        {1.5, "2 s"},
        {59.49, "59 s"},
        {59.5, "1 min"}, // 60 s when rounded: a minute
        {89.99, "1 min"},
        {90, "2 min"},
        {569.99, "9 min"},
        {570, "10 min"},
        {629.99, "10 min"},
        {630, "10 min"}, // 10.5 minutes go to 5-minute steps: 10
        {749.99, "10 min"},
        {750, "15 min"},
        {1049.99, "15 min"},
        {1050, "20 min"},
        {3449.99, "55 min"},
        {3450, "1 h"}, // an hour and more: hours and minutes
        {3750, "1 h 5 min"},
        {4650, "1 h 20 min"},
        {7049.99, "1 h 55 min"},
        {7050, "2 h"},
        {7200, "2 h"},
        {7200.01, "more than 2 h"},
        {86400, "more than 2 h"},
        {std::numeric_limits<double>::infinity(), "more than 2 h"},
    };
    // The language has to be chosen before a text is made. The object needs a name so that it
    // lives to the end of the test; an unnamed temporary would be gone after this line.
    const languageScope english(false);
    for (const auto& row : rows) {
        // The rows share the same two checks, so a failure could not be told apart without the
        // row's value in the message.
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(durationText(row.seconds), row.english);
        // The bound is compared with the raw seconds: 7200 still reads "about 2 h", while 7200.01
        // reads "more than 2 h" with nothing in front, because "about more than" would make no
        // sense.
        const std::string about = row.seconds > 7200 ? row.english : std::string("about ") + row.english;
        EXPECT_EQ(aboutText(row.seconds), about);
    }
}

// One text for each form: seconds, minutes (900 s = 15 min) and over two hours. For 7201 s both
// functions must return the same words, as in English.
TEST(durationText, german) {
    const languageScope german(true);
    EXPECT_EQ(aboutText(40), "etwa 40 s");
    EXPECT_EQ(aboutText(900), "etwa 15 min");
    EXPECT_EQ(aboutText(7201), "mehr als 2 h");
    EXPECT_EQ(durationText(7201), "mehr als 2 h");
}

// One use on one PC, with everything estimateSong and the two text functions must return for it.
// Other tests pick rows of the table by position (0 and 2), so a new row belongs at the end.
struct pathRow {
    const char* name;
    useKind use;
    // Designated initializers have to follow the order in which HardwareResult declares its
    // fields; fields a row leaves out keep their defaults.
    HardwareResult record;
    estimateOutcome outcome;
    // The path is set even without a time: an unmeasured processor still gives cpu, while too
    // little memory gives none.
    estimatePath path;
    // Zero where no estimate is made; the bounds of the range are then zero too.
    double seconds; // when made
    const char* text;
    // Half and double the time, each rounded as a duration of its own: 151 s gives 75.5 s and 302
    // s, so "1 min to 5 min". Empty where no estimate is made.
    const char* range;
};

// Throughputs of a fast card and a fast processor: 12,000 and 1,000 GFLOPS.
const pathRow pathRows[] = {
    {"CUDA with 4 GB: graphics card, 3 + 240 × 50 / (12000 × 0.10)",
     useVocal,
     {.RAMGB = 16, .VRAMGB = 4, .CUDA = true, .GPUComputeGFLOPS = 12000},
     estimateMade,
     estimatePath::gpu,
     13,
     "about 13 s · graphics card",
     "7 s to 26 s"},
    {"DirectML alone is a graphics-card path too",
     useVocal,
     {.RAMGB = 16, .VRAMGB = 4, .DirectML = true, .GPUComputeGFLOPS = 12000},
     estimateMade,
     estimatePath::gpu,
     13,
     "about 13 s · graphics card",
     "7 s to 26 s"},
    {"a measured card without CUDA or DirectML: processor, 1 + 240 × 50 / (1000 × 0.08)",
     useVocal,
     {.RAMGB = 16, .VRAMGB = 16, .CPUVectorGFLOPS = 1000, .GPUComputeGFLOPS = 12000},
     estimateMade,
     estimatePath::cpu,
     151,
     "about 3 min · processor",
     "1 min to 5 min"},
    {"3.99 GB of video memory: processor",
     useVocal,
     {.RAMGB = 16, .VRAMGB = 3.99, .CUDA = true, .CPUVectorGFLOPS = 1000, .GPUComputeGFLOPS = 12000},
     estimateMade,
     estimatePath::cpu,
     151,
     "about 3 min · processor",
     "1 min to 5 min"},
    {"the card's throughput not measured: processor",
     useVocal,
     {.RAMGB = 8, .VRAMGB = 24, .CUDA = true, .CPUVectorGFLOPS = 1000, .GPUTestError = "timed out"},
     estimateMade,
     estimatePath::cpu,
     151,
     "about 3 min · processor",
     "1 min to 5 min"},
    {"a negative or NaN figure is no figure",
     useVocal,
     {.RAMGB = 8,
      .VRAMGB = 24,
      .CUDA = true,
      .CPUVectorGFLOPS = 1000,
      .GPUComputeGFLOPS = std::numeric_limits<double>::quiet_NaN()},
     estimateMade,
     estimatePath::cpu,
     151,
     "about 3 min · processor",
     "1 min to 5 min"},
    {"no card and 7.99 GB: not enough memory",
     useVocal,
     {.RAMGB = 7.99, .VRAMGB = 2, .CUDA = true, .CPUVectorGFLOPS = 1000, .GPUComputeGFLOPS = 12000},
     estimateNotEnoughMemory,
     estimatePath::none,
     0,
     "not enough memory",
     ""},
    {"memory not reported: not enough memory",
     useMIDI,
     {.CPUVectorGFLOPS = 1000},
     estimateNotEnoughMemory,
     estimatePath::none,
     0,
     "not enough memory",
     ""},
    {"the processor's throughput not measured: no estimate, no division",
     useVocal,
     {.RAMGB = 8, .CPUVectorGFLOPS = 0},
     estimateNotMeasured,
     estimatePath::cpu,
     0,
     "no estimate: the processor's speed was not measured",
     ""},
    {"a negative processor figure is not measured either",
     useVoice,
     {.RAMGB = 8, .CPUVectorGFLOPS = -5},
     estimateNotMeasured,
     estimatePath::cpu,
     0,
     "no estimate: the processor's speed was not measured",
     ""},
    {"MIDI on a 1 GB card: 2 + 240 × 1 / (12000 × 0.005)",
     useMIDI,
     {.RAMGB = 4, .VRAMGB = 1, .DirectML = true, .GPUComputeGFLOPS = 12000},
     estimateMade,
     estimatePath::gpu,
     6,
     "about 6 s · graphics card",
     "3 s to 12 s"},
    {"MIDI on 4 GB of RAM: 1 + 240 / (1000 × 0.05)",
     useMIDI,
     {.RAMGB = 4, .CPUVectorGFLOPS = 1000},
     estimateMade,
     estimatePath::cpu,
     5.8,
     "about 6 s · processor",
     "3 s to 12 s"},
    {"voice cloning on a card: 3 + 240 × 110 / (12000 × 0.10)",
     useVoice,
     {.RAMGB = 8, .VRAMGB = 4, .CUDA = true, .GPUComputeGFLOPS = 12000},
     estimateMade,
     estimatePath::gpu,
     25,
     "about 25 s · graphics card",
     "13 s to 50 s"},
    {"maximum quality on an 8 GB card: 4 + 240 × 2140 / (12000 × 0.15)",
     useMaxQuality,
     {.RAMGB = 16, .VRAMGB = 8, .CUDA = true, .GPUComputeGFLOPS = 12000},
     estimateMade,
     estimatePath::gpu,
     4 + 240.0 * 2140 / 1800,
     "about 5 min · graphics card",
     "2 min to 10 min"},
    {"maximum quality on 16 GB of RAM: 2 + 240 × 2140 / (1000 × 0.10)",
     useMaxQuality,
     {.RAMGB = 16, .VRAMGB = 6, .CUDA = true, .CPUVectorGFLOPS = 1000, .GPUComputeGFLOPS = 12000},
     estimateMade,
     estimatePath::cpu,
     5138,
     "about 1 h 25 min · processor",
     "45 min to more than 2 h"},
    {"maximum quality on 15.9 GB without a card: not enough memory",
     useMaxQuality,
     {.RAMGB = 15.9, .CPUVectorGFLOPS = 1000},
     estimateNotEnoughMemory,
     estimatePath::none,
     0,
     "not enough memory",
     ""},
};

// Each row goes through the whole chain: estimateSong picks the path and computes the time, then
// estimateText and rangeText word it. Maximum quality on the card, for example, gives 4 + 285.3 =
// 289.3 s, which reads "about 5 min", with 144.7 s and 578.7 s as "2 min to 10 min".
TEST(estimateSong, pathRuleFormulaAndTexts) {
    const languageScope english(false);
    for (const pathRow& row : pathRows) {
        SCOPED_TRACE(row.name);
        const songEstimate e = estimateSong(row.use, row.record);
        EXPECT_EQ(e.outcome, row.outcome);
        EXPECT_EQ(e.path, row.path);
        // The tolerance is half a second here; calibrationReproducesItsCheck holds vocal
        // extraction on the card to 0.01 s.
        EXPECT_NEAR(e.seconds, row.seconds, 0.5);
        // The range is checked against the computed time, not the row's figure, so the row's
        // tolerance does not enter. For a row without an estimate this means 0 = 0 / 2.
        EXPECT_DOUBLE_EQ(e.low, e.seconds / 2);
        EXPECT_DOUBLE_EQ(e.high, e.seconds * 2);
        EXPECT_EQ(estimateText(e), row.text);
        EXPECT_EQ(rangeText(e), row.range);
    }
}

// The same estimates as in the English table, so only the wording differs: one text for each path
// and one for each reason why there is no time.
TEST(estimateSong, germanTexts) {
    const languageScope german(true);
    // Row 0 is the 13 s card and row 2 below is the 151 s processor. Both are taken by position,
    // so reordering pathRows changes what is checked here.
    const songEstimate gpu = estimateSong(useVocal, pathRows[0].record);
    EXPECT_EQ(estimateText(gpu), "etwa 13 s · Grafikkarte");
    EXPECT_EQ(rangeText(gpu), "7 s bis 26 s");
    EXPECT_EQ(estimateText(estimateSong(useVocal, pathRows[2].record)), "etwa 3 min · Prozessor");
    // 8 GB without a card is too little for maximum quality, yet enough for vocal extraction on
    // the processor. The next line therefore gets past the memory test and stops at the missing
    // throughput instead.
    EXPECT_EQ(estimateText(estimateSong(useMaxQuality, {.RAMGB = 8})), "nicht genug Arbeitsspeicher");
    EXPECT_EQ(estimateText(estimateSong(useVocal, {.RAMGB = 8})),
              "keine Schätzung: die Rechenleistung des Prozessors wurde nicht gemessen");
}

// The calibration's vocal row against the two published wall times it was checked with: the
// throughputs are those the row needs to give 13 s and 150 s.
TEST(estimateSong, calibrationReproducesItsCheck) {
    // 3 + 240 × 50 / (12000 × 0.10) = 13 s on the graphics card.
    const songEstimate laptopCard =
        estimateSong(useVocal, {.RAMGB = 16, .VRAMGB = 8, .CUDA = true, .GPUComputeGFLOPS = 12000});
    EXPECT_NEAR(laptopCard.seconds, 13, 0.01); // RTX 5060 Laptop, published 16.4 s
    // 1 + 240 × 50 / (1007 × 0.08) = 149.96 s, which the tolerance of 0.1 s accepts as 150.
    const songEstimate laptopProcessor = estimateSong(useVocal, {.RAMGB = 16, .CPUVectorGFLOPS = 1007});
    EXPECT_NEAR(laptopProcessor.seconds, 150, 0.1); // i7-13650HX, published 115 s
    // Both published times lie well inside the range shown.
    EXPECT_TRUE(laptopCard.low <= 16.4 && 16.4 <= laptopCard.high);
    // The ranges are about 6.5 to 26 s for the card and 75 to 300 s for the processor.
    EXPECT_TRUE(laptopProcessor.low <= 115 && 115 <= laptopProcessor.high);
}

// With DirectML's verified operators the graphics card's time comes from them. On the card the
// shader rows were calibrated on, with the operators at their assumed shares of the shader's
// figure, every use takes the time its shader row gives.
TEST(estimateSong, directMLOperatorsCarryTheCalibrationOver) {
    // This record has no verified operators, so its time follows the shader's figure of 12,000
    // GFLOPS.
    HardwareResult card{.RAMGB = 32, .VRAMGB = 16, .DirectML = true, .GPUComputeGFLOPS = 12000};
    HardwareResult operators = card;
    operators.DirectMLVerified = true;
    // The equality holds only while the two shares, the use's GEMM share and the operator
    // efficiency together amount to the shader row's efficiency. Changing one of these constants
    // alone moves the operator time away from the shader time and fails here.
    operators.DirectMLGemmGFLOPS = 12000 * directMLGemmShareOfShader;
    operators.DirectMLConvGFLOPS = 12000 * directMLConvolutionShareOfShader;
    for (const useDefinition& use : useTable()) {
        SCOPED_TRACE(use.jsonKey);
        const songEstimate shader = estimateSong(use.use, card), measured = estimateSong(use.use, operators);
        EXPECT_EQ(measured.path, estimatePath::gpu);
        // The tolerance is relative, one part in 10^9, because the operator time is summed from
        // two terms and may differ from the shader's single division in the last digits.
        EXPECT_NEAR(measured.seconds, shader.seconds, 1e-9 * shader.seconds);
    }
}

// The work splits by the use's GEMM share: MIDI extraction (all convolution) follows only the
// convolution figure, the others both; figures that are not verified change nothing.
TEST(estimateSong, directMLOperatorMixAtItsBoundaries) {
    // Shader and operator figures are all present, so each check below can take away or change one
    // of them and see which one the time follows.
    const HardwareResult base{.RAMGB = 32,
                              .VRAMGB = 16,
                              .DirectML = true,
                              .GPUComputeGFLOPS = 12000,
                              .DirectMLGemmGFLOPS = 4000,
                              .DirectMLConvGFLOPS = 3000,
                              .DirectMLVerified = true};
    // Works on a copy of base, so one call cannot affect the next; only the two operator figures
    // and their verified flag vary.
    const auto seconds = [&](useKind use, double gemm, double conv, bool verified = true) {
        HardwareResult r = base;
        r.DirectMLGemmGFLOPS = gemm, r.DirectMLConvGFLOPS = conv, r.DirectMLVerified = verified;
        return estimateSong(use, r).seconds;
    };
    // The GEMM figure falls from 4000 to 100 and the time must stay exactly the same, as no part
    // of MIDI's work is matrix multiplication. Halving the convolution figure on the next line
    // must lengthen it.
    EXPECT_EQ(seconds(useMIDI, 4000, 3000), seconds(useMIDI, 100, 3000));
    EXPECT_GT(seconds(useMIDI, 4000, 1500), seconds(useMIDI, 4000, 3000));
    // Vocal extraction: 0.7 of its work in matrix multiplies.
    const useCalibration& vocal = calibrationOf(useVocal);
    // The two parts run one after the other, so their times add up: 0.7 / 4000 + 0.3 / 3000 =
    // 0.000275. With 50 GFLOP per second of audio that makes 240 × 50 × 0.000275 = 3.3 s before
    // the division by the operator efficiency and the fixed seconds.
    EXPECT_NEAR(seconds(useVocal, 4000, 3000),
                vocal.gpu.fixedSeconds +
                    240 * vocal.gflopPerAudioSecond * (0.7 / 4000 + 0.3 / 3000) / vocal.operatorEfficiency,
                1e-9);
    // Each figure is halved alone, which shows that both enter the time: the sum of 0.000275
    // becomes 0.00045 here and 0.000375 on the next line.
    EXPECT_GT(seconds(useVocal, 2000, 3000), seconds(useVocal, 4000, 3000));
    EXPECT_GT(seconds(useVocal, 4000, 1500), seconds(useVocal, 4000, 3000));
    // Unverified: the shader's rule, whatever the figures say.
    HardwareResult shaderOnly = base;
    // The comparison record has no operator figures at all, so equal times prove that unverified
    // figures are left out rather than given less weight.
    shaderOnly.DirectMLVerified = false, shaderOnly.DirectMLGemmGFLOPS = shaderOnly.DirectMLConvGFLOPS = 0;
    EXPECT_EQ(seconds(useVocal, 4000, 3000, false), estimateSong(useVocal, shaderOnly).seconds);
    // The shader failed, the operators ran: still the graphics card.
    HardwareResult noShader = base;
    // Without a shader figure the verified operators alone must keep the use on the card.
    noShader.GPUComputeGFLOPS = 0;
    EXPECT_EQ(estimateSong(useVocal, noShader).path, estimatePath::gpu);
    // The same time with and without the shader's figure: once the operators are verified, it
    // plays no part.
    EXPECT_EQ(estimateSong(useVocal, noShader).seconds, seconds(useVocal, 4000, 3000));
}

// The estimate follows the throughput as the report states it (whole GFLOPS): a figure that
// rounds to the same stated value gives the same estimate, and a measured figure below one half
// still counts as measured.
TEST(estimateSong, madeFromTheStatedThroughput) {
    // Nothing but the processor's throughput varies. Equal stated figures run through the same
    // arithmetic, so the times can be compared exactly.
    const auto seconds = [](double gflops) {
        return estimateSong(useVoice, {.RAMGB = 16, .CPUVectorGFLOPS = gflops}).seconds;
    };
    EXPECT_EQ(seconds(95.6), seconds(96));
    EXPECT_EQ(seconds(96.4), seconds(96));
    // 96.5 is stated as 97, so this is the first figure that leaves the group of 96.
    EXPECT_NE(seconds(96.5), seconds(96));
    // Plain rounding would turn 0.3 into 0, which stands for "not measured"; it is stated as 1
    // instead, and an estimate is made.
    EXPECT_EQ(estimateSong(useMIDI, {.RAMGB = 16, .CPUVectorGFLOPS = 0.3}).outcome, estimateMade);
    // The report's 12.5 reads "13": the estimate divides by 13 too, not by a figure rounded to even.
    EXPECT_EQ(seconds(12.5), seconds(13));
    // Rounding halves to even would give 12 for 12.5; this check and the one before tell the two
    // rules apart.
    EXPECT_NE(seconds(12.5), seconds(12));
}

// Zero, negative and NaN figures give 0, which the estimate treats as not measured. A positive
// figure gives at least 1, so 0.2 reads 1. Ties such as 2.5 and 12.5 are in the table because
// rounding to even would give 2 and 12.
TEST(statedGflops, wholeFiguresWithTiesAwayFromZero) {
    const struct {
        double measured, stated;
    } rows[] = {{0, 0},     {-3, 0},     {std::numeric_limits<double>::quiet_NaN(), 0},
                {0.2, 1},   {0.5, 1},    {1.5, 2},
                {2.5, 3},   {12.49, 12}, {12.5, 13},
                {13.5, 14}, {95.5, 96},  {1842.5, 1843}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.measured);
        EXPECT_EQ(statedGflops(row.measured), row.stated);
    }
}

// Three PCs as people have them, with throughputs they plausibly measure (assumed, not measured
// here): the product's whole answer per use.
TEST(useRows, threeRealPcs) {
    // What one row of useRows must say; the limit is empty for a suitable use.
    struct useExpectation {
        useRating rating;
        const char* estimate;
        const char* limit;
    };
    const struct {
        const char* name;
        HardwareResult record;
        // In the order of useKind, since the loop below takes the index as the use: vocal, MIDI,
        // voice, maximum quality.
        useExpectation uses[useCount];
    } pcs[] = {
        {"GTX 1650 laptop: i5-10300H (4 cores, 8 threads, 380 GFLOPS AVX2+FMA), 8 GB, GTX 1650 4 GB "
         "(CUDA, 2,900 GFLOPS)",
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
         {{ratingLimited, "about 44 s · graphics card", "needs 16 GB of memory; this PC has 8 GB"},
          {ratingLimited, "about 19 s · graphics card", "needs 16 GB of memory; this PC has 8 GB"},
          {ratingNot, "about 2 min · graphics card", "needs 16 GB of memory; this PC has 8 GB"},
          {ratingNot, "not enough memory", "needs 16 GB of memory; this PC has 8 GB"}}},
        {"RTX 3060 desktop: Ryzen 5 5600X (6 cores, 12 threads, 650 GFLOPS), 16 GB, RTX 3060 12 GB "
         "(CUDA, 11,500 GFLOPS)",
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
         {{ratingGood, "about 13 s · graphics card", ""},
          {ratingGood, "about 6 s · graphics card", ""},
          {ratingGood, "about 26 s · graphics card", ""},
          {ratingLimited, "about 5 min · graphics card", "needs 32 GB of memory; this PC has 16 GB"}}},
        {"4-core office PC without a graphics card: i5-6500 (4 threads, 300 GFLOPS), 8 GB, HD Graphics 530 "
         "(DirectML, 0.1 GB)",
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
         {{ratingNot, "about 8 min · processor", "needs 6 threads; this PC has 4"},
          {ratingLimited, "about 17 s · processor", "needs 8 threads; this PC has 4"},
          {ratingNot, "about 20 min · processor", "needs 16 GB of memory; this PC has 8 GB"},
          {ratingNot, "not enough memory", "needs 16 GB of memory; this PC has 8 GB"}}},
    };
    const languageScope english(false);
    for (const auto& pc : pcs) {
        SCOPED_TRACE(pc.name);
        const auto rows = useRows(pc.record);
        for (size_t i = 0; i < useCount; ++i) {
            SCOPED_TRACE(rows[i].name);
            // Confirms that the rows come in the enum's order, on which the expectations by index
            // depend.
            EXPECT_EQ(rows[i].use, useKind(i));
            EXPECT_EQ(rows[i].rating, pc.uses[i].rating);
            // On the GTX 1650, for example, vocal extraction takes 3 + 240 × 50 / (2900 × 0.10) =
            // 44.4 s. Maximum quality gets no time there: 4 GB of video memory and 8 GB of RAM are
            // too little for either path.
            EXPECT_EQ(rows[i].estimateText, pc.uses[i].estimate);
            EXPECT_EQ(rows[i].limitText, pc.uses[i].limit);
        }
    }
}

// One record that brings out the different reasons for a limit, read in both languages. Ratings,
// states and limit keys must not change with the language; only the texts do.
TEST(useRows, namesStatesAndLimitKeys) {
    // 400 GFLOPS on the processor: vocal extraction takes about 6 min, past its 5 for "suitable";
    // maximum quality more than 2 h, past its 2 h for "limited".
    const HardwareResult r{.OSName = "Microsoft Windows 11 Pro",
                           .Architecture = "64-bit",
                           .Threads = 8,
                           .RAMGB = 16,
                           .VRAMGB = 0.5,
                           .CPUVectorGFLOPS = 400};
    // Each pass builds the rows anew, because they carry finished texts in the language of the
    // moment.
    for (bool german : {false, true}) {
        const languageScope language(german);
        const auto rows = useRows(r);
        // The first three names are the same in both languages; only the fourth is translated.
        EXPECT_EQ(rows[0].name, "Vocal Extraction");
        EXPECT_EQ(rows[1].name, "MIDI Extraction");
        EXPECT_EQ(rows[2].name, "Voice Clone");
        EXPECT_EQ(rows[3].name, german ? "Maximale Qualitätsstufe" : "Maximum quality mode");
        // limited by its time, suitable, not recommended by its rule, not recommended by its time
        EXPECT_EQ(rows[0].state, cardWarning);
        // The rule alone finds 8 threads and 16 GB suitable. The time of 1 + 240 × 50 / (400 ×
        // 0.08) = 376 s lowers the rating, so the limit names the time.
        EXPECT_EQ(rows[0].limitKey, "limit_time");
        EXPECT_EQ(rows[0].limitText,
                  german ? "etwa 6 min für einen 4-minütigen Song" : "about 6 min for a 4-minute song");
        EXPECT_EQ(rows[1].state, cardOK);
        EXPECT_EQ(rows[1].ratingText, tr("rating_good"));
        EXPECT_TRUE(rows[1].limitKey.empty() && rows[1].limitText.empty());
        EXPECT_EQ(rows[2].state, cardCritical);
        EXPECT_EQ(rows[2].ratingText, tr("rating_not"));
        // Without a usable card the rule already says "not recommended". The time cannot lower
        // that further, so the rule's reason stays.
        EXPECT_EQ(rows[2].limitKey, "limit_graphics");
        EXPECT_EQ(rows[3].state, cardCritical);
        EXPECT_EQ(rows[3].ratingText, tr("rating_not"));
        // By its rule this use is limited, as 16 GB is below 32. The time of 2 + 240 × 2140 / (400
        // × 0.10) = 12842 s lowers it again, and the time replaces the memory as the reason.
        EXPECT_EQ(rows[3].limitKey, "limit_time");
        EXPECT_EQ(rows[3].estimateText, tr("estimate_over_2h") + " · " + tr("path_cpu"));
        // Half of 12842 s is 107 minutes, which 5-minute steps turn into 1 h 45 min. The range
        // still says something new, so it is kept.
        EXPECT_EQ(rows[3].estimateWithRange, german
                                                 ? "mehr als 2 h (1 h 45 min bis mehr als 2 h) · Prozessor"
                                                 : "more than 2 h (1 h 45 min to more than 2 h) · processor");
    }
}

// The estimate as the report and the window's detail state it: with its range, except where the
// range would only repeat "more than 2 h".
TEST(estimateWithRangeText, rangesAcrossTheHours) {
    // The range is dropped only when its lower end is over two hours as well. At 14400 s the lower
    // end is exactly 7200 s and reads "2 h"; at 14400.02 s it is 7200.01 s and would read "more
    // than 2 h" twice.
    const struct {
        double seconds;
        const char* text;
    } rows[] = {
        {40, "about 40 s (20 s to 1 min) · processor"},
        {2400, "about 40 min (20 min to 1 h 20 min) · processor"},
        {4800, "about 1 h 20 min (40 min to more than 2 h) · processor"},
        {14400, "more than 2 h (2 h to more than 2 h) · processor"},
        {14400.02, "more than 2 h · processor"},
    };
    const languageScope english(false);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seconds);
        // Built by hand, in the order outcome, path, seconds, low, high, so the exact bounds can
        // be set without finding a throughput that yields them.
        const songEstimate e{estimateMade, estimatePath::cpu, row.seconds, row.seconds / 2, row.seconds * 2};
        EXPECT_EQ(estimateWithRangeText(e), row.text);
    }
    // An NPU estimate has no time, so neither a range nor a path is added.
    EXPECT_EQ(estimateWithRangeText(npuEstimate()), "not measured on the NPU");
}

} // namespace
