/*
 * Checks keyboard use of the three buttons in two layers. The first test runs tables through
 * keyOutcomeFor and focusKeyOf, which need no window: a key, the focus and the enabled buttons go
 * in, the new focus and the button to press come out. The window tests then send keys through
 * wndProc and watch the shared state in mainWindowState, the posted WM_CLOSE messages, repaint
 * requests and the saved file. Tests that click need a paint first, since the button rectangles
 * come from the last paint.
 */
#include <gtest/gtest.h>

#include "test_window.h"

#include <filesystem>

#include "platform/environment.h"
#include "platform/files.h"
#include "support/scan_state_setup.h"
#include "window/button_actions.h"
#include "window/keyboard_focus.h"
#include "window/pointer_input.h"
#include "window/window_proc.h"
#include "window/window_state.h"

TEST(keyboardFocus, whatEachKeyDoes) {
    // The flags stand in tab order: scan, save, close.
    constexpr std::array<bool, 3> all = {true, true, true};
    constexpr std::array<bool, 3> noSave = {true, false, true};
    constexpr std::array<bool, 3> onlySave = {false, true, false};
    constexpr std::array<bool, 3> none = {false, false, false};
    // focus is where the focus must be afterwards, press the button that must act, with 0 for none
    // in both.
    struct row {
        const char* what;
        focusKey key;
        bool shift;
        buttonID focused;
        std::array<bool, 3> enabled;
        buttonID focus;
        buttonID press;
    };
    // A focus on a button that has since been disabled still counts as a position: from save under
    // noSave, Tab goes on to close and Shift+Tab back to scan, not to the start of the ring. Esc
    // ignores the focus altogether, while Enter and Space need a focused button that is enabled.
    const row rows[] = {
        {"Tab from no focus goes to the first button", focusKey::tab, false, 0, all, buttonScan, 0},
        {"Shift+Tab from no focus goes to the last button", focusKey::tab, true, 0, all, buttonClose, 0},
        {"Tab onto save while it is enabled", focusKey::tab, false, buttonScan, all, buttonSave, 0},
        {"Tab passes over a disabled save", focusKey::tab, false, buttonScan, noSave, buttonClose, 0},
        {"Shift+Tab passes over a disabled save", focusKey::tab, true, buttonClose, noSave, buttonScan, 0},
        {"Tab wraps round from the last button", focusKey::tab, false, buttonClose, all, buttonScan, 0},
        {"Shift+Tab wraps round from the first button", focusKey::tab, true, buttonScan, all, buttonClose, 0},
        {"Tab from a save disabled since it took the focus", focusKey::tab, false, buttonSave, noSave,
         buttonClose, 0},
        {"Shift+Tab from a save disabled since", focusKey::tab, true, buttonSave, noSave, buttonScan, 0},
        {"Tab with one enabled button stays on it", focusKey::tab, false, buttonSave, onlySave, buttonSave,
         0},
        {"Tab with no enabled button keeps the focus", focusKey::tab, false, buttonClose, none, buttonClose,
         0},
        {"Tab from no focus with no enabled button", focusKey::tab, false, 0, none, 0, 0},
        {"Enter presses the focused button", focusKey::enter, false, buttonSave, all, buttonSave, buttonSave},
        {"Space presses the focused button", focusKey::space, false, buttonScan, all, buttonScan, buttonScan},
        {"Shift+Enter presses too", focusKey::enter, true, buttonClose, all, buttonClose, buttonClose},
        {"Enter on a disabled button does nothing", focusKey::enter, false, buttonSave, noSave, buttonSave,
         0},
        {"Space on a disabled button does nothing", focusKey::space, false, buttonSave, noSave, buttonSave,
         0},
        {"Enter without focus does nothing", focusKey::enter, false, 0, all, 0, 0},
        {"Esc presses close, the focus stays", focusKey::escape, false, buttonScan, all, buttonScan,
         buttonClose},
        {"Esc without focus presses close", focusKey::escape, false, 0, noSave, 0, buttonClose},
        {"another key changes nothing", focusKey::other, false, buttonSave, all, buttonSave, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const keyOutcome outcome = keyOutcomeFor(r.key, r.shift, r.focused, r.enabled);
        EXPECT_EQ(outcome.focus, r.focus);
        EXPECT_EQ(outcome.press, r.press);
    }

    EXPECT_EQ(focusKeyOf(VK_TAB), focusKey::tab);
    EXPECT_EQ(focusKeyOf(VK_RETURN), focusKey::enter);
    EXPECT_EQ(focusKeyOf(VK_SPACE), focusKey::space);
    EXPECT_EQ(focusKeyOf(VK_ESCAPE), focusKey::escape);
    // VK_SHIFT on its own is just another key; the state of Shift reaches keyOutcomeFor as a
    // separate argument.
    for (WPARAM other : {WPARAM('A'), WPARAM(VK_F4), WPARAM(VK_SHIFT), WPARAM(VK_LEFT), WPARAM(VK_BACK)})
        EXPECT_EQ(focusKeyOf(other), focusKey::other) << other;
}

namespace fs = std::filesystem;

namespace {

// Sets the two fields that decide what the buttons may do: a running check blocks scan, and an
// empty report blocks save. Other fields of the shared state keep their values.
void setState(bool scanning, const std::string& report) {
    changeScanState([&](scanStateRecord& state) {
        state.scanning = scanning;
        state.report = report;
    });
}

// Needs an earlier paintNow, because it searches the painted rectangles. A button that is not
// found fails the test but does not stop it, and the point returned is then (0, 0).
POINT centreOf(buttonID id) {
    for (const buttonRect& entry : mainWindowState.painted)
        if (entry.id == id)
            return {(entry.place.left + entry.place.right) / 2, (entry.place.top + entry.place.bottom) / 2};
    ADD_FAILURE() << "no rectangle for button " << id;
    return {};
}

// Calls wndProc directly, so the key has been handled in full when this returns. The 1 is the
// repeat count in the low word of lParam.
LRESULT key(HWND window, WPARAM virtualKey) {
    return wndProc(window, WM_KEYDOWN, virtualKey, 1);
}

} // namespace

using keyboardWindowTest = windowTest;

TEST_F(keyboardWindowTest, theRingAppearsWithTheFirstKeyAndOnlyThenRepaints) {
    paintNow(window);
    // The pointer alone moves the focus without a visible change: no repaint for it.
    const POINT close = centreOf(buttonClose);
    handleClick(close.x, close.y);
    // Close acts by posting WM_CLOSE, so the window is still there for the rest of the test and
    // the press can be counted in the queue.
    EXPECT_EQ(drainMessages(WM_CLOSE), 1);
    EXPECT_EQ(mainWindowState.focus.button, buttonClose);
    EXPECT_FALSE(mainWindowState.focus.ringShown);
    EXPECT_FALSE(takeRepaintRequest(window));

    // A key that is not ours changes nothing.
    key(window, 'A');
    EXPECT_FALSE(mainWindowState.focus.ringShown);
    EXPECT_FALSE(takeRepaintRequest(window));

    // Tab shows the ring and moves it on, wrapping round over the disabled save button.
    EXPECT_EQ(key(window, VK_TAB), 0);
    EXPECT_TRUE(mainWindowState.focus.ringShown);
    EXPECT_EQ(mainWindowState.focus.button, buttonScan);
    EXPECT_TRUE(takeRepaintRequest(window));
    // There is no report, so save is disabled and this Tab goes from scan straight to close.
    key(window, VK_TAB);
    EXPECT_EQ(mainWindowState.focus.button, buttonClose);
    EXPECT_TRUE(takeRepaintRequest(window));

    // With the ring shown, a click that moves the focus repaints too.
    const POINT scan = centreOf(buttonScan);
    setState(true, ""); // so that the click starts no check
    handleClick(scan.x, scan.y);
    EXPECT_EQ(mainWindowState.focus.button, buttonScan);
    EXPECT_TRUE(takeRepaintRequest(window));
}

TEST_F(keyboardWindowTest, keysPressAsClicksDo) {
    paintNow(window);
    struct row {
        const char* what;
        bool scanning;
        const char* report;
        buttonID focused;
        WPARAM key;
        int closes; // WM_CLOSE posted
    };
    // No row may start a real check or open a message box: scan is pressed while a check runs, and
    // save without a report.
    const row rows[] = {
        {"Esc closes while a check runs", true, "", buttonScan, VK_ESCAPE, 1},
        {"Esc closes without any focus", false, "", 0, VK_ESCAPE, 1},
        {"Enter on close closes", false, "", buttonClose, VK_RETURN, 1},
        {"Space on close closes", false, "", buttonClose, VK_SPACE, 1},
        {"Enter on scan during a check does nothing", true, "", buttonScan, VK_RETURN, 0},
        {"Enter on save without a report does nothing", false, "", buttonSave, VK_RETURN, 0},
        {"Enter without focus does nothing", false, "report", 0, VK_RETURN, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        setState(r.scanning, r.report);
        // The focus is set directly for each row, so that no row depends on where the one before
        // left it.
        mainWindowState.focus = {r.focused, true};
        // The key counts as handled, with result 0, even where no button acts.
        EXPECT_EQ(key(window, r.key), 0);
        EXPECT_EQ(drainMessages(WM_CLOSE), r.closes);
        // KillTimer returns false when the window has no timer with this id, so a timer left by a
        // started check would show here.
        EXPECT_FALSE(KillTimer(window, 1)); // no check was started
        EXPECT_EQ(mainWindowState.focus.button, r.focused);
    }
}

TEST_F(keyboardWindowTest, spaceOnSaveSavesTheReport) {
    // USERPROFILE is pointed at a folder of this test's own, so the report lands on a temporary
    // desktop and not on the user's. The process id in the name keeps test processes running at
    // the same time apart.
    const fs::path home = fs::temp_directory_path() / ("tnp-save-key-" + std::to_string(currentProcessId()));
    fs::create_directories(home / "Desktop");
    const auto previous = readEnvironment("USERPROFILE");
    // u8string may hold char8_t, which does not convert to std::string, so the bytes are copied
    // one by one.
    const std::u8string homeText = home.u8string();
    setEnvironment("USERPROFILE", std::string(homeText.begin(), homeText.end()));
    setState(false, "report");
    mainWindowState.focus = {buttonSave, false};

    // The watcher has to be started before the key is sent: the message box is modal and holds up
    // key() until something closes it, so in the reverse order the test would hang.
    std::future<messageBoxSeen> box = closeNextMessageBox(busyMachineWaitMs);
    key(window, VK_SPACE);
    const messageBoxSeen seen = box.get();
    // Restored before the assertions, because a failing ASSERT leaves the function and later tests
    // would keep the changed variable.
    setEnvironment("USERPROFILE", previous);

    // The focus was set with the ring hidden, so it was the Space key that made it appear.
    EXPECT_TRUE(mainWindowState.focus.ringShown);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, L"Report saved");
    // The distance between the two iterators is the number of entries on the desktop: one press
    // must leave exactly one file.
    EXPECT_EQ(std::distance(fs::directory_iterator(home / "Desktop"), fs::directory_iterator()), 1);
    fs::remove_all(home);
}

TEST_F(keyboardWindowTest, thePressMessageOfTheAccessibleObjectPressesLikeAClick) {
    setState(false, "");
    // The message carries the button id in wParam and works without a focus or a painted
    // rectangle.
    EXPECT_EQ(wndProc(window, wmPressButton, WPARAM(buttonClose), 0), 0);
    EXPECT_EQ(drainMessages(WM_CLOSE), 1);
    // Save without a report and an unknown button do nothing.
    wndProc(window, wmPressButton, WPARAM(buttonSave), 0);
    // 7 is none of the three button ids, which run from 1 to 3.
    wndProc(window, wmPressButton, WPARAM(7), 0);
    EXPECT_EQ(drainMessages(WM_CLOSE), 0);
    EXPECT_FALSE(KillTimer(window, 1));
}
