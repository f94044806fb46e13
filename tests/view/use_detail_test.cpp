/*
 * Checks what the detail column shows for a given check state: detailRowFor picks a row, and
 * detailFor turns that row, or the summary, into styled lines. The tests build their input with
 * finished(), whose texts carry the number of their row, so a wrong choice shows up as a wrong
 * number. Rows count from 1, and 0 means no row, both in the hovered and focused arguments and in
 * the result. The tables go from the choice of row to its lines and then to the note that may
 * close them; no window is needed.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "evaluation/estimate.h"
#include "support/language_scope.h"
#include "text/catalogue.h"
#include "view/use_detail.h"

namespace {

// A finished check whose four uses have the given ratings; the second and later unsuitable ones
// name a limit of their own, so that a wrong row shows in the texts.
scanView finished(std::array<useRating, useCount> ratings, double busyShare = 0) {
    auto result = std::make_shared<HardwareResult>();
    result->CPUBusyShare = busyShare;
    checkAnswer answer;
    answer.summary = "The level's summary.";
    // Index i is use number i + 1: for i = 2 the texts become "about 3 min" and, when the rating
    // is not good, "needs 3 threads".
    for (size_t i = 0; i < useCount; ++i) {
        useRow& use = answer.uses[i];
        use.name = "Use " + std::to_string(i + 1);
        use.rating = ratings[i];
        use.ratingText = ratings[i] == ratingGood ? "suitable" : "not recommended";
        use.estimateText = "about " + std::to_string(i + 1) + " min · processor";
        use.estimateWithRange = "about " + std::to_string(i + 1) + " min (1 to 9 min) · processor";
        // For a good rating limitText stays empty, and the tests below expect a detail without a
        // reason line for such a row.
        if (ratings[i] != ratingGood) use.limitText = "needs " + std::to_string(i + 1) + " threads";
    }
    scanView view;
    view.progress = 100;
    view.result = result;
    view.answer = std::make_shared<const checkAnswer>(answer);
    view.hasReport = true;
    return view;
}

constexpr std::array<useRating, useCount> allGood = {ratingGood, ratingGood, ratingGood, ratingGood};
// Rows 3 and 4 both qualify for the default here, so a result of 3 shows that the first of them is
// taken, and that ratingNot counts as not suitable.
constexpr std::array<useRating, useCount> thirdAndFourthNot = {ratingGood, ratingGood, ratingNot,
                                                               ratingLimited};

} // namespace

// Which row's detail the column shows: hover, then focus, then the first use that is not suitable.
TEST(useDetail, whichRowTheColumnShows) {
    // Neither of these two views holds a result or an answer, so a pointer or focus on row 1 must
    // still give row 0.
    scanView running;
    running.scanning = true;
    scanView failed;
    failed.errorText = "PowerShell is missing";
    struct row {
        const char* what;
        scanView view;
        size_t hovered, focused, shown;
    };
    // The three numbers are hovered, focused and shown. With 5 and 7 both positions lie past row
    // 4, so neither counts and the default, row 3, is shown.
    const row rows[] = {
        {"by default the first use that is not suitable", finished(thirdAndFourthNot), 0, 0, 3},
        {"every use suitable: the summary", finished(allGood), 0, 0, 0},
        {"the row under the pointer", finished(thirdAndFourthNot), 1, 0, 1},
        {"the row under the pointer, all suitable", finished(allGood), 2, 0, 2},
        {"the focused row", finished(thirdAndFourthNot), 0, 4, 4},
        {"the focused row, all suitable", finished(allGood), 0, 1, 1},
        {"the pointer wins over the focus", finished(thirdAndFourthNot), 2, 4, 2},
        {"a row beyond the four counts as none", finished(thirdAndFourthNot), 5, 7, 3},
        {"no check yet", scanView{}, 1, 1, 0},
        {"while a check runs", running, 1, 1, 0},
        {"after a failed check", failed, 1, 1, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(detailRowFor(r.view, r.hovered, r.focused), r.shown);
        EXPECT_EQ(detailFor(r.view, r.hovered, r.focused).row, r.shown);
    }
}

TEST(useDetail, theTextsOfARowAndOfTheSummary) {
    // The label before the limit is translated, while the texts set by finished() are not and must
    // come through unchanged in both languages.
    for (bool german : {false, true}) {
        const languageScope language(german);
        SCOPED_TRACE(german ? "de" : "en");
        const useDetail third = detailFor(finished(thirdAndFourthNot), 0, 0);
        // The size is asserted, not just expected, because the lines below index into the vector.
        ASSERT_EQ(third.lines.size(), 2u);
        EXPECT_EQ(third.lines[0].text, "about 3 min (1 to 9 min) · processor");
        EXPECT_EQ(third.lines[0].style, detailStyle::heading);
        EXPECT_EQ(third.lines[1].text,
                  (german ? "Begrenzt durch: " : "Limited by: ") + std::string("needs 3 threads"));
        EXPECT_EQ(third.lines[1].style, detailStyle::reason);
        EXPECT_FALSE(third.summaryOnly());

        // A suitable row has no reason.
        const useDetail first = detailFor(finished(thirdAndFourthNot), 1, 0);
        ASSERT_EQ(first.lines.size(), 1u);
        EXPECT_EQ(first.row, 1u);
        // This detail has a single line, just like the summary, yet it is not summaryOnly: the
        // line count alone does not decide it.
        EXPECT_FALSE(first.summaryOnly());

        // Every use suitable: the summary alone, drawn where it always was.
        const useDetail summary = detailFor(finished(allGood), 0, 0);
        ASSERT_EQ(summary.lines.size(), 1u);
        EXPECT_EQ(summary.lines[0].text, "The level's summary.");
        EXPECT_TRUE(summary.summaryOnly());

        EXPECT_TRUE(detailFor(scanView{}, 0, 0).lines.empty());
    }
}

// The busy note follows the row's texts or the summary, only when other programs took much of the
// processor (more than a fifth).
TEST(useDetail, theBusyNoteFollowsOnlyWhenTheProcessorWasBusy) {
    struct row {
        const char* what;
        std::array<useRating, useCount> ratings;
        double busy;
        size_t lines;
        bool noted;
    };
    // A limited row gives heading and reason, so the note makes 3 lines; the summary is one line,
    // so the note makes 2. A share of exactly 0.20 pins the boundary: it must not produce a note.
    const row rows[] = {
        {"a row, busy", thirdAndFourthNot, 0.35, 3, true},
        {"a row, a fifth is not busy", thirdAndFourthNot, 0.20, 2, false},
        {"the summary, busy", allGood, 0.35, 2, true},
        {"the summary, idle", allGood, 0.0, 1, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const scanView view = finished(r.ratings, r.busy);
        const useDetail detail = detailFor(view, 0, 0);
        ASSERT_EQ(detail.lines.size(), r.lines);
        EXPECT_EQ(detail.lines.back().style == detailStyle::note, r.noted);
        if (r.noted) {
            EXPECT_EQ(detail.lines.back().text, busyNote(*view.result));
        }
        // Once the note follows the summary there are two lines, and summaryOnly must turn false.
        EXPECT_EQ(detail.summaryOnly(), r.lines == 1 && r.ratings == allGood);
    }
}
