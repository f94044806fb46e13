/*
 * Checks what the progress bar, the cards and the result panel show for a given state of the
 * check, and where the use rows lie. The state is filled in by hand, as a scanView or plain
 * arguments, and the returned texts, colours or coordinates are compared without a window. A
 * running check hides an earlier error or result. The texts depend on the global germanUI, which
 * the fixture sets and restores around each test, so a test may switch it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/language_scope.h"
#include "text/catalogue.h"
#include "view/palette.h"
#include "view/panel_content.h"

namespace {

// English texts throughout; the language choice is restored afterwards.
class panelContent : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each test, so this member sets the language before the body
    // runs, and its destructor puts it back even when an ASSERT returns early.
    languageScope english{false};
};

// Running is decided first, then an error, then a result. Only success replaces the progress: 60
// with a result shows 100, while an error at 63 stays at 63 even though a result is there.
TEST_F(panelContent, statusLineAndShownPercentage) {
    struct testCase {
        const char* name;
        bool scanning;
        int64_t progress;
        const char* stage;
        const char* errorText;
        bool hasResult;
        std::string status;
        int64_t percent;
    };
    const testCase cases[] = {
        {"no check yet", false, 0, "", "", false, "Ready. Start the automatic hardware check.", 0},
        {"running shows the stage and the progress", true, 46, "Running processor test", "", false,
         "Running processor test", 46},
        {"running wins over an old error", true, 8, "Stage", "old error", false, "Stage", 8},
        {"failed shows the error and the progress", false, 100, "Stage", "no PowerShell", false,
         "Hardware check failed: no PowerShell", 100},
        {"an error wins over a result", false, 63, "", "boom", true, "Hardware check failed: boom", 63},
        {"succeeded shows 100 whatever progress holds", false, 60, "Stage", "", true,
         "Hardware check completed.", 100},
        {"a result while running shows the progress", true, 30, "Stage", "", true, "Stage", 30},
    };
    for (const testCase& c : cases) {
        SCOPED_TRACE(c.name);
        progressContent content = progressFor(c.scanning, c.progress, c.stage, c.errorText, c.hasResult);
        EXPECT_EQ(content.status, c.status);
        EXPECT_EQ(content.percent, c.percent);
        // The bar turns to the critical colour only after a check that ended in an error.
        EXPECT_EQ(content.failed, !c.scanning && std::string(c.errorText) != "");
    }
}

// The bar starts at 53 and can fill W - 106 pixels. At W 1144 and 47 % that is 1038 * 0.47 =
// 487.86, cut to 487, so the right edge is 540. Below 8 pixels the minimum counts: 53 + 8 = 61 at
// W 900.
TEST_F(panelContent, progressBarRightEdge) {
    struct testCase {
        int32_t W;
        int64_t percent;
        int32_t right;
    };
    const testCase cases[] = {
        {1144, 1, 63},     // 10.38 -> 10
        {1144, 47, 540},   // 487.86 -> 487: truncated, not rounded
        {1144, 92, 1007},  // 954.96 -> 954
        {1144, 100, 1091}, // W - 53, one pixel inside the track
        {900, 1, 61},      // 7.94 -> 7, below the 8-pixel minimum
        {1005, 1, 61},     // 8.99 -> 8
        {1154, 100, 1101},
    };
    for (const testCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "W " << c.W << ", " << c.percent << " %");
        EXPECT_EQ(progressBarRight(c.W, c.percent), c.right);
    }
}

TEST_F(panelContent, cardsToShow) {
    // No check yet, or a failed one: the placeholder cards.
    std::vector<ResultCard> idle = cardsToShow(nullptr, false);
    // ASSERT and not EXPECT, since idle[0] below would read past the end of an empty vector.
    ASSERT_EQ(idle.size(), 6u);
    EXPECT_EQ(idle[0].Label, "Operating system");
    for (const ResultCard& card : idle) {
        EXPECT_EQ(card.Value, "Not checked");
        EXPECT_EQ(card.State, cardNeutral);
    }

    // While a check runs: same labels, "Checking", neutral.
    std::vector<ResultCard> running = cardsToShow(nullptr, true);
    ASSERT_EQ(running.size(), 6u);
    for (size_t i = 0; i < running.size(); ++i) {
        EXPECT_EQ(running[i].Label, idle[i].Label);
        EXPECT_EQ(running[i].Value, "Checking");
        EXPECT_EQ(running[i].Detail, "Hardware data is being collected locally.");
        EXPECT_EQ(running[i].State, cardNeutral);
    }

    // A result's own cards, never altered.
    HardwareResult result;
    result.Cards = {{"CPU", "Fast", "16 cores", cardOK}, {"RAM", "8.0 GB", "", cardCritical}};
    std::vector<ResultCard> shown = cardsToShow(&result, false);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].Value, "8.0 GB");
    EXPECT_EQ(shown[1].State, cardCritical);
}

TEST_F(panelContent, summaryByPhase) {
    auto result = std::make_shared<HardwareResult>();
    result->Title = "Well suited";
    result->Badge = "GOOD";
    result->Summary = "Summary text. Vocal extraction: suitable.";
    result->Level = levelGood;

    scanView running;
    running.scanning = true;
    summaryContent runningSummary = summaryFor(running);
    EXPECT_EQ(runningSummary.title, "Hardware is being analysed");
    EXPECT_EQ(runningSummary.badge, "Checking");
    EXPECT_EQ(runningSummary.badgeColor, colorAccentCyan);

    // Beside the rows the summary leaves out its sentence of ratings.
    scanView done;
    done.result = result;
    // The text has to come from the answer: result->Summary still carries the sentence on vocal
    // extraction, so showing that instead would fail the comparison below.
    done.answer = std::make_shared<const checkAnswer>(checkAnswer{{}, "Summary text."});
    summaryContent doneSummary = summaryFor(done);
    EXPECT_EQ(doneSummary.title, "Well suited");
    EXPECT_EQ(doneSummary.badge, "GOOD");
    EXPECT_EQ(doneSummary.text, "Summary text.");
    EXPECT_EQ(doneSummary.badgeColor, colorAccentCyan);

    summaryContent idle = summaryFor(scanView{});
    EXPECT_EQ(idle.title, "No hardware check has been performed");
    EXPECT_EQ(idle.badge, "Not checked");
    EXPECT_EQ(idle.text, tr("summary_initial_detail"));
    EXPECT_EQ(idle.badgeColor, colorAccentViolet);

    // Texts are looked up at each call, so an equally empty view gives the German badge as soon as
    // the flag changes.
    germanUI = true;
    EXPECT_EQ(summaryFor(scanView{}).badge, "Noch nicht geprüft");
}

// After a failed check: "Hardware check failed", the error and one hint for its kind, in both
// languages; the badge stays as before any check.
TEST_F(panelContent, failedCheckNamesItsFailureAndAHint) {
    struct testCase {
        checkFailure failure;
        const char* hintKey;
    };
    const testCase cases[] = {{failurePowerShell, "hint_powershell"},
                              {failureTimeout, "hint_timeout"},
                              {failureUnreadable, "hint_unreadable"},
                              {failureUnexpected, "hint_unexpected"}};
    // The last pass leaves germanUI on true. The checks after the loop compare only the error text
    // itself, which is the same in either language.
    for (bool german : {false, true}) {
        germanUI = german;
        for (const testCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.hintKey << (german ? " de" : " en"));
            scanView failed;
            // A non-empty errorText with scanning left false is what makes the view a failed one;
            // failure only picks the hint.
            failed.errorText = "The error";
            failed.failure = c.failure;
            const summaryContent shown = summaryFor(failed);
            EXPECT_EQ(shown.title, german ? "Prüfung fehlgeschlagen" : "Hardware check failed");
            EXPECT_EQ(shown.text, "The error\n" + tr(c.hintKey));
            EXPECT_EQ(shown.badge, tr("not_checked"));
            EXPECT_EQ(shown.badgeColor, colorAccentViolet);
            EXPECT_FALSE(failureHint(c.failure).empty());
        }
        // Hints differ by kind.
        EXPECT_NE(failureHint(failurePowerShell), failureHint(failureTimeout));
        EXPECT_NE(failureHint(failureTimeout), failureHint(failureUnreadable));
    }
    // An error without a known kind still reads as failed, without a hint.
    scanView unknown;
    // failure keeps its default here, so neither a hint nor a trailing line break may follow the
    // error.
    unknown.errorText = "The error";
    EXPECT_EQ(summaryFor(unknown).text, "The error");
    EXPECT_TRUE(useRowsToShow(unknown).empty());
}

// Four rows only after a successful check, each in its rating's colour with its texts and, unless
// suitable, what limits it.
TEST_F(panelContent, useRowsAfterASuccessfulCheck) {
    auto result = std::make_shared<HardwareResult>();
    result->Level = levelLimited;
    checkAnswer answer;
    // These arrays have four entries and the loop runs to useCount, so the two numbers must stay
    // equal. Two uses share ratingNot: one with an estimate, one without.
    const useRating ratings[4] = {ratingGood, ratingLimited, ratingNot, ratingNot};
    const cardState states[4] = {cardOK, cardWarning, cardCritical, cardCritical};
    for (size_t i = 0; i < useCount; ++i) {
        answer.uses[i].name = "Use " + std::to_string(i);
        answer.uses[i].rating = ratings[i];
        answer.uses[i].ratingText = "rating " + std::to_string(i);
        answer.uses[i].state = states[i];
        answer.uses[i].estimateText = "about " + std::to_string(i) + " s · processor";
        answer.uses[i].estimate.outcome = estimateMade;
        // Use 0 gets no limitText, and its row must then have an empty limit, without the "Limited
        // by: " prefix.
        if (i > 0) answer.uses[i].limitText = "needs " + std::to_string(i);
    }
    // The last use without a figure to estimate from: its reason is too long for the column.
    answer.uses[3].estimate.outcome = estimateNotMeasured;
    answer.uses[3].estimateText = tr("estimate_not_measured");
    scanView done;
    done.result = result;
    // The view gets its own copy, so the local answer remains the reference for the comparisons
    // below.
    done.answer = std::make_shared<const checkAnswer>(answer);
    const std::vector<useRowContent> rows = useRowsToShow(done);
    ASSERT_EQ(rows.size(), 4u);
    const colorRef dots[4] = {colorAccentGreen, colorAccentYellow, colorAccentRed, colorAccentRed};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].dot, dots[i]);
        EXPECT_EQ(rows[i].name, answer.uses[i].name);
        EXPECT_EQ(rows[i].rating, answer.uses[i].ratingText);
        EXPECT_EQ(rows[i].estimate, answer.uses[i].estimateText);
        // estimate keeps the full text in every row; only estimateShown changes to the short
        // wording, and that for use 3, whose outcome is estimateNotMeasured.
        EXPECT_EQ(rows[i].estimateShown,
                  i < 3 ? answer.uses[i].estimateText : tr("estimate_not_measured_short"));
        EXPECT_EQ(rows[i].limit, i == 0 ? "" : "Limited by: needs " + std::to_string(i));
    }

    // The copy shares result and answer with done, so scanning alone has to hide the rows.
    scanView running = done;
    running.scanning = true;
    EXPECT_TRUE(useRowsToShow(running).empty());
    EXPECT_TRUE(useRowsToShow(scanView{}).empty());
}

// The rows stay inside the result panel, below the title and above the privacy line, each inside
// its row; the summary text beside them does not overlap them.
TEST_F(panelContent, useRowsLayOutInsideTheResultPanel) {
    // Row places depend on W and the row number but not on H, so the smaller height is the strict
    // case: 721 - 118 puts the lower limit at 603, 735 - 118 at 617.
    for (int32_t W : {1144, 1154}) {
        const int32_t H = W == 1144 ? 721 : 735;
        const pixelRect panel = summaryPanelRect(W, H);
        const pixelRect text = summaryTextRect(W, H, true);
        for (size_t i = 0; i < useCount; ++i) {
            SCOPED_TRACE(testing::Message() << W << " row " << i);
            const useRowPlaces at = useRowPlacesOf(W, i);
            EXPECT_GT(at.row.top, 524);        // below the title and badge
            EXPECT_LE(at.row.bottom, H - 118); // above the privacy line
            EXPECT_GT(at.row.left, panel.left);
            EXPECT_LT(at.row.right, text.left);
            for (const pixelRect& part : {at.dot, at.name, at.rating, at.estimate}) {
                EXPECT_GE(part.left, at.row.left);
                EXPECT_LE(part.right, at.row.right);
                EXPECT_GE(part.top, at.row.top);
                EXPECT_LE(part.bottom, at.row.bottom);
            }
            // Neighbouring parts may touch but not overlap, in the order dot, name, rating,
            // estimate.
            EXPECT_LE(at.dot.right, at.name.left);
            EXPECT_LE(at.name.right, at.rating.left);
            EXPECT_LE(at.rating.right, at.estimate.left);
            // Rows follow each other without a gap or an overlap. Row 0 has no predecessor, and i
            // - 1 would wrap round as a size_t.
            if (i > 0) {
                EXPECT_EQ(at.row.top, useRowPlacesOf(W, i - 1).row.bottom);
            }
        }
        // Without rows the text starts at 54 at either width instead of to the right of them.
        EXPECT_EQ(summaryTextRect(W, H, false).left, 54);
    }
}

// Values outside 0 to 3 fall back to the colours of 0, so 4 and -1 show red as a level and violet
// as an accent. The two mappings are separate: 1 is yellow as a level but green as an accent.
TEST_F(panelContent, levelAndAccentColours) {
    struct testCase {
        int64_t value;
        colorRef level;
        colorRef accent;
    };
    const testCase cases[] = {
        {0, colorAccentRed, colorAccentViolet},  {1, colorAccentYellow, colorAccentGreen},
        {2, colorAccentCyan, colorAccentYellow}, {3, colorAccentGreen, colorAccentRed},
        {4, colorAccentRed, colorAccentViolet}, // outside the range
        {-1, colorAccentRed, colorAccentViolet},
    };
    for (const testCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(levelColor(c.value), c.level);
        EXPECT_EQ(accentColor(c.value), c.accent);
    }
}

} // namespace
