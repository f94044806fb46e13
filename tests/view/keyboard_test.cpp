#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "view/input.h"
#include "view/keyboard.h"

// Tab and Shift+Tab over the buttons and then the four use rows, wrapping round; the keys that
// press do nothing on a row. (The buttons alone: tests/window/keyboard_focus_test.cpp.)
TEST(keyboardRows, whatEachKeyDoesWithTheUseRowsShown) {
    constexpr std::array<bool, 3> all = {true, true, true};
    constexpr std::array<bool, 3> noSave = {true, false, true};
    constexpr std::array<bool, 3> none = {false, false, false};
    struct row {
        const char* what;
        focusKey key;
        bool shift;
        buttonID focused;
        size_t focusedRow;
        std::array<bool, 3> enabled;
        size_t rows;
        buttonID focus;
        size_t focusRow;
        buttonID press;
    };
    const row rows[] = {
        {"Tab from the last button goes to the first row", focusKey::tab, false, buttonClose, 0, all, 4, 0, 1,
         0},
        {"Tab from a row goes to the next", focusKey::tab, false, 0, 2, all, 4, 0, 3, 0},
        {"Tab from the last row wraps to the first button", focusKey::tab, false, 0, 4, all, 4, buttonScan, 0,
         0},
        {"Shift+Tab from the first row goes to the last button", focusKey::tab, true, 0, 1, all, 4,
         buttonClose, 0, 0},
        {"Shift+Tab from the first button wraps to the last row", focusKey::tab, true, buttonScan, 0, all, 4,
         0, 4, 0},
        {"Shift+Tab from no focus goes to the last row", focusKey::tab, true, 0, 0, all, 4, 0, 4, 0},
        {"Tab passes over a disabled save on the way to the rows", focusKey::tab, false, buttonScan, 0,
         noSave, 4, buttonClose, 0, 0},
        {"only rows: Tab goes round them", focusKey::tab, false, 0, 4, none, 4, 0, 1, 0},
        {"a row no longer shown counts as no focus", focusKey::tab, false, 0, 3, all, 0, buttonScan, 0, 0},
        {"Shift+Tab from a row no longer shown", focusKey::tab, true, 0, 3, all, 0, buttonClose, 0, 0},
        {"Enter on a row does nothing", focusKey::enter, false, 0, 2, all, 4, 0, 2, 0},
        {"Space on a row does nothing", focusKey::space, false, 0, 3, all, 4, 0, 3, 0},
        {"Esc on a row presses close, the focus stays", focusKey::escape, false, 0, 1, all, 4, 0, 1,
         buttonClose},
        {"another key on a row changes nothing", focusKey::other, false, 0, 4, all, 4, 0, 4, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const keyOutcome outcome = keyOutcomeFor(r.key, r.shift, r.focused, r.enabled, r.rows, r.focusedRow);
        EXPECT_EQ(outcome.focus, r.focus);
        EXPECT_EQ(outcome.focusRow, r.focusRow);
        EXPECT_EQ(outcome.press, r.press);
    }
}

// The whole key press after a successful check: the rows join the Tab order and their ring repaints.
TEST(keyboardRows, oneKeyPressReachesTheRowsOnlyWhileTheyAreShown) {
    scanView finished;
    finished.progress = 100;
    finished.result = std::make_shared<HardwareResult>();
    finished.answer = std::make_shared<const checkAnswer>();
    finished.hasReport = true;

    inputOutcome outcome = keyDownOutcome({focusKey::tab}, {buttonClose, true}, finished);
    EXPECT_EQ(outcome.focus.button, 0);
    EXPECT_EQ(outcome.focus.row, 1u);
    EXPECT_TRUE(outcome.repaint);
    EXPECT_EQ(outcome.run, commandID::none);

    // The first key shows the ring around a row that has the focus.
    outcome = keyDownOutcome({focusKey::enter}, {0, false, 2}, finished);
    EXPECT_TRUE(outcome.focus.ringShown);
    EXPECT_EQ(outcome.focus.row, 2u);
    EXPECT_TRUE(outcome.repaint);
    EXPECT_EQ(outcome.run, commandID::none);

    // A click on a button takes the focus from the row.
    const std::vector<buttonRect> painted = buttonLayout(1144, 721);
    const pixelRect save = painted[1].place;
    outcome = pointerOutcome({save.left, save.top}, painted, {0, true, 3}, finished);
    EXPECT_EQ(outcome.focus.button, buttonSave);
    EXPECT_EQ(outcome.focus.row, 0u);

    // Without a result there are no rows: Tab from the last button wraps to the first.
    outcome = keyDownOutcome({focusKey::tab}, {buttonClose, true}, scanView{});
    EXPECT_EQ(outcome.focus.button, buttonScan);
    EXPECT_EQ(outcome.focus.row, 0u);
}
