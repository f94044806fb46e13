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
    languageScope english{false};
};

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
    }
}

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
    HardwareResult result;
    result.Title = "Well suited";
    result.Badge = "GOOD";
    result.Summary = "Summary text";
    result.Level = levelGood;

    summaryContent running = summaryFor(nullptr, true);
    EXPECT_EQ(running.title, "Hardware is being analysed");
    EXPECT_EQ(running.badge, "Checking");
    EXPECT_EQ(running.badgeColor, colorAccentCyan);

    summaryContent done = summaryFor(&result, false);
    EXPECT_EQ(done.title, "Well suited");
    EXPECT_EQ(done.badge, "GOOD");
    EXPECT_EQ(done.text, "Summary text");
    EXPECT_EQ(done.badgeColor, colorAccentCyan);

    summaryContent idle = summaryFor(nullptr, false);
    EXPECT_EQ(idle.title, "No hardware check has been performed");
    EXPECT_EQ(idle.badge, "Not checked");
    EXPECT_EQ(idle.text, tr("summary_initial_detail"));
    EXPECT_EQ(idle.badgeColor, colorAccentViolet);

    germanUI = true;
    EXPECT_EQ(summaryFor(nullptr, false).badge, "Noch nicht geprüft");
}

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
