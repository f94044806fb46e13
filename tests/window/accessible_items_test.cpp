/*
 * Checks the list of accessible children that describes the window's content. The first test
 * writes a scan state, reads the children back with accessibleChildrenOf and compares roles,
 * names, values and button ids; the second compares places before and after a paint. The order of
 * the list is fixed: six cards, the progress bar, the overall result, then the three buttons.
 * After a successful check four use rows stand between the result and the buttons, so button
 * positions depend on the state.
 */
#include <gtest/gtest.h>

#include "test_window.h"

#include <oleacc.h>

#include "evaluation/cards.h"
#include "evaluation/evaluate.h"
#include "evaluation/use_rows.h"
#include "support/scan_state_setup.h"
#include "text/catalogue.h"
#include "view/panel_content.h"
#include "window/accessible_items.h"
#include "window/window_state.h"

namespace {

// The card texts carry their index, so a swapped card shows. The last card has an empty detail,
// and its expected value is "Value 5" alone, without a trailing line break.
std::shared_ptr<const HardwareResult> sampleResult() {
    auto result = std::make_shared<HardwareResult>();
    result->Level = levelGood;
    result->Title = "Well suited";
    result->Badge = "Good";
    result->Summary = "Runs every feature.";
    for (int i = 0; i < 6; ++i)
        result->Cards.push_back({"Label " + std::to_string(i), "Value " + std::to_string(i),
                                 i == 5 ? "" : "Detail " + std::to_string(i), cardOK});
    return result;
}

// What a child must report; available is compared for the buttons, not for the progress bar.
struct expectedItem {
    long role;
    std::string name;
    std::string value;
    bool available;
};

// The picture size handed to accessibleChildren. Places that hang on the right or bottom edge are
// written relative to these two.
constexpr int32_t W = 1144;
constexpr int32_t H = 721;

} // namespace

using accessibleItemsTest = windowTest;

TEST_F(accessibleItemsTest, childrenNameTheTextsThePanelsDraw) {
    const std::vector<ResultCard> placeholders = defaultCards();
    ASSERT_EQ(placeholders.size(), 6u);
    const std::string checking = "Checking\nHardware data is being collected locally.";
    const std::string initialSummary =
        tr("summary_initial") + "\nNot checked\n" + tr("summary_initial_detail");
    const std::string runningSummary =
        "Hardware is being analysed\nChecking\n" + tr("analysis_running_detail");

    // An empty string in cardValues means that the card must show its placeholder's value and
    // detail, joined by a line break.
    struct phase {
        const char* what;
        scanSetup state;
        std::vector<std::string> cardValues;
        expectedItem progress;
        std::string summary;
        std::string scanLabel;
        bool saveAvailable;
    };
    const auto sample = sampleResult();
    const phase phases[] = {
        {"no check yet",
         {},
         std::vector<std::string>(6, ""),
         {ROLE_SYSTEM_PROGRESSBAR, "Ready. Start the automatic hardware check.", "0 %", true},
         initialSummary,
         "Check hardware now",
         false},
        {"running",
         {true, 37, "Testing memory", nullptr, "", ""},
         std::vector<std::string>(6, checking),
         {ROLE_SYSTEM_PROGRESSBAR, "Testing memory", "37 %", true},
         runningSummary,
         "Check in progress \u2026",
         false},
        {"succeeded (the percentage shows 100 whatever progress holds)",
         {false, 94, "done", sample, "", "report"},
         {"Value 0\nDetail 0", "Value 1\nDetail 1", "Value 2\nDetail 2", "Value 3\nDetail 3",
          "Value 4\nDetail 4", "Value 5"},
         {ROLE_SYSTEM_PROGRESSBAR, "Hardware check completed.", "100 %", true},
         "Well suited\nGood\n" + summaryWithoutRatings(*sample),
         "Check hardware now",
         true},
        {"failed",
         {false, 100, "failed", nullptr, "boom", ""},
         std::vector<std::string>(6, ""),
         {ROLE_SYSTEM_PROGRESSBAR, "Hardware check failed: boom", "100 %", true},
         "Hardware check failed\nNot checked\nboom",
         "Check hardware now",
         false},
    };
    for (const phase& p : phases) {
        SCOPED_TRACE(p.what);
        // The state has to be written first, because accessibleChildrenOf is given just the window
        // and takes the scan state from the shared record.
        writeScanState(p.state);
        const std::vector<accessibleChild> items = accessibleChildrenOf(window);
        // After a success the four uses follow the result, one child each.
        const size_t rows = p.state.result ? 4 : 0;
        // 11 is six cards, progress bar, result and three buttons; with the use rows it is 15.
        ASSERT_EQ(items.size(), 11u + rows);
        for (size_t i = 0; i < rows; ++i) {
            EXPECT_EQ(items[8 + i].role, ROLE_SYSTEM_STATICTEXT);
            EXPECT_EQ(items[8 + i].name, useName(useKind(i)));
            // rfind with position 0 can match at the very start alone, so this tests that the
            // value begins with the rating text and a line break. What follows is left open.
            EXPECT_EQ(items[8 + i].value.rfind(useRows(*p.state.result)[i].ratingText + "\n", 0), 0u);
        }
        for (size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            // Card labels come from the result once there is one, and from the placeholders in the
            // other phases.
            const std::string label = p.state.result ? "Label " + std::to_string(i) : placeholders[i].Label;
            const std::string value = p.cardValues[i].empty()
                                          ? placeholders[i].Value + "\n" + placeholders[i].Detail
                                          : p.cardValues[i];
            EXPECT_EQ(items[i].role, ROLE_SYSTEM_STATICTEXT);
            EXPECT_EQ(items[i].name, label);
            EXPECT_EQ(items[i].value, value);
            // Button id 0 marks a child that is not a button.
            EXPECT_EQ(items[i].button, 0);
        }
        EXPECT_EQ(items[6].role, p.progress.role);
        EXPECT_EQ(items[6].name, p.progress.name);
        EXPECT_EQ(items[6].value, p.progress.value);
        EXPECT_EQ(items[7].role, ROLE_SYSTEM_STATICTEXT);
        EXPECT_EQ(items[7].name, "OVERALL RESULT");
        EXPECT_EQ(items[7].value, p.summary);

        const expectedItem buttons[] = {{ROLE_SYSTEM_PUSHBUTTON, p.scanLabel, "", true},
                                        {ROLE_SYSTEM_PUSHBUTTON, "Save report", "", p.saveAvailable},
                                        {ROLE_SYSTEM_PUSHBUTTON, "Close", "", true}};
        for (size_t b = 0; b < 3; ++b) {
            SCOPED_TRACE(buttons[b].name);
            // The first button is at index 8 without use rows and at index 12 with them.
            const accessibleChild& item = items[8 + rows + b];
            EXPECT_EQ(item.role, buttons[b].role);
            EXPECT_EQ(item.name, buttons[b].name);
            EXPECT_EQ(item.value, "");
            EXPECT_EQ(item.button, buttonID(b + 1));
            EXPECT_EQ(item.available, buttons[b].available);
            // Child ids count from 1, since CHILDID_SELF is 0, so the id is the index plus one.
            // Close is child 11 without use rows and child 15 with them.
            EXPECT_EQ(childOfButton(items, buttonID(b + 1)), long(9 + rows + b));
        }
    }
    // The text children carry button id 0 too, so a lookup of 0 must not return the first of them
    // but the window itself.
    EXPECT_EQ(childOfButton(accessibleChildrenOf(window), 0), CHILDID_SELF);
}

TEST_F(accessibleItemsTest, childrenSitWhereThePanelsAreDrawn) {
    auto same = [](const pixelRect& a, const pixelRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    // Before the first paint the buttons sit where a paint of that size puts them; afterwards
    // where the last paint put them.
    std::vector<accessibleChild> items = accessibleChildren(readScanView(), W, H, mainWindowState.painted);
    // The first and the last card fix the corners of the card area: it starts 34 pixels from the
    // left and ends 1144 - 1109 = 35 pixels from the right.
    EXPECT_TRUE(same(items[0].place, {34, 126, 383, 238}));
    EXPECT_TRUE(same(items[5].place, {760, 252, 1109, 364}));
    EXPECT_TRUE(same(items[6].place, {34, 366, W - 34, 438}));
    EXPECT_TRUE(same(items[7].place, {34, 452, W - 34, H - 90}));
    // Index 8 is the scan button because there is no result in this test; use rows would push it
    // to 12.
    EXPECT_TRUE(same(items[8].place, {34, H - 70, 300, H - 24}));
    EXPECT_TRUE(same(items[10].place, {W - 174, H - 70, W - 34, H - 24}));

    paintNow(window);
    // Asserted because the loop below indexes three painted entries.
    ASSERT_EQ(mainWindowState.painted.size(), 3u);
    items = accessibleChildren(readScanView(), W, H, mainWindowState.painted);
    for (size_t b = 0; b < 3; ++b)
        EXPECT_TRUE(same(items[8 + b].place, mainWindowState.painted[b].place)) << b;
}
