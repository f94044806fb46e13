/*
 * Checks how a key, a click or a button press turns into a command, and which size a scaled
 * picture is laid out at. Shortcut, button and menu entry lead to rows of one command table, and
 * the rule for when a command is available depends on the scan view. keyDownOutcome and
 * pointerOutcome take the input, the current focus and the view. They return whether the input was
 * handled, the new focus, whether to repaint and which command to run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "view/commands.h"
#include "view/input.h"
#include "view/picture_scale.h"

namespace {

scanView withReport() {
    scanView view;
    view.progress = 100;
    view.result = std::make_shared<HardwareResult>();
    view.hasReport = true;
    return view;
}

scanView running() {
    scanView view;
    view.scanning = true;
    return view;
}

// The buttons where a 1144 x 721 picture puts them.
const std::vector<buttonRect> painted = buttonLayout(1144, 721);

} // namespace

TEST(commandTable, theCopyShortcutIsCtrlCAlone) {
    struct row {
        const char* what;
        focusKey key;
        bool control, alt, shift, copies;
    };
    // Alt and Shift have to be up. Windows reports AltGr as Ctrl+Alt, so accepting Alt would take
    // AltGr+C away from keyboard layouts that type a character with it.
    const row rows[] = {
        {"Ctrl+C", focusKey::letterC, true, false, false, true},
        {"C alone", focusKey::letterC, false, false, false, false},
        {"Ctrl+Alt+C is AltGr+C", focusKey::letterC, true, true, false, false},
        {"Ctrl+Shift+C", focusKey::letterC, true, false, true, false},
        {"Ctrl+V", focusKey::other, true, false, false, false},
        {"Ctrl with the Control key itself", focusKey::other, true, false, false, false},
    };
    for (const row& r : rows) {
        const commandRow* command = commandOfChord({r.key, r.control, r.alt, r.shift});
        // A chord without a command gives a null row, hence the test before the ID is read.
        EXPECT_EQ(command != nullptr && command->id == commandID::copyReport, r.copies) << r.what;
    }
}

TEST(commandTable, everySurfaceOfACommandAsksTheSameRule) {
    struct row {
        const char* what;
        scanView view;
        bool check, save, copy, close;
    };
    const row rows[] = {
        {"before any check", {}, true, false, false, true},
        {"while a check runs", running(), false, false, false, true},
        {"after a successful check", withReport(), true, true, true, true},
    };
    // Saving and copying need a report, a new check has to wait for the running one, and closing
    // is possible in all three views.
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(commandAvailable(commandID::startCheck, r.view), r.check);
        EXPECT_EQ(commandAvailable(commandID::saveReport, r.view), r.save);
        EXPECT_EQ(commandAvailable(commandID::copyReport, r.view), r.copy);
        EXPECT_EQ(commandAvailable(commandID::closeWindow, r.view), r.close);
        // The save button and the copy entry of the menu follow the same rule.
        EXPECT_EQ(buttonActs(buttonSave, r.view), r.save);
        // Finds the row by its menu ID and calls the rule stored in it, which has to give the same
        // answer as asking by command ID.
        EXPECT_EQ(commandOfMenu(copyReportCommand)->availableWhen(r.view), r.copy);
    }
    EXPECT_FALSE(commandAvailable(commandID::none, {}));
    EXPECT_EQ(commandOfMenu(0), nullptr);
    EXPECT_EQ(commandOfButton(0), nullptr);
}

TEST(inputDecision, oneKeyPress) {
    struct row {
        const char* what;
        keyInput key;
        // The button that has the focus, 0 for none, and whether the ring around it is shown.
        keyboardFocusRecord before;
        scanView view;
        bool handled;
        keyboardFocusRecord after;
        // Set only where the picture changes: the ring appears around a button or moves to another
        // one. With no button in focus the ring flag turns on, but there is nothing to draw.
        bool repaint;
        commandID run;
    };
    // Ctrl+C leaves the ring hidden, whereas Enter and Space turn it on. A key can be handled and
    // still run nothing, as Ctrl+C does without a report. Tab goes from scan straight to close in
    // an empty view, because the save button is disabled there.
    const row rows[] = {
        {"Ctrl+C copies silently",
         {focusKey::letterC, true},
         {buttonScan, false},
         withReport(),
         true,
         {buttonScan, false},
         false,
         commandID::copyReport},
        {"Ctrl+C without a report is still ours",
         {focusKey::letterC, true},
         {},
         {},
         true,
         {},
         false,
         commandID::none},
        {"C alone is not ours", {focusKey::letterC}, {}, withReport(), false, {}, false, commandID::none},
        {"the first key shows the ring around the focus",
         {focusKey::enter},
         {buttonClose, false},
         {},
         true,
         {buttonClose, true},
         true,
         commandID::closeWindow},
        {"the first key without a focus shows the ring but repaints nothing",
         {focusKey::space},
         {},
         {},
         true,
         {0, true},
         false,
         commandID::none},
        {"Tab moves the ring",
         {focusKey::tab},
         {buttonScan, true},
         {},
         true,
         {buttonClose, true},
         true,
         commandID::none},
        {"Ctrl+Esc closes as Esc does",
         {focusKey::escape, true},
         {buttonScan, true},
         running(),
         true,
         {buttonScan, true},
         false,
         commandID::closeWindow},
        {"Enter on scan during a check starts nothing",
         {focusKey::enter},
         {buttonScan, true},
         running(),
         true,
         {buttonScan, true},
         false,
         commandID::none},
        {"another key",
         {focusKey::other},
         {buttonSave, false},
         withReport(),
         false,
         {buttonSave, false},
         false,
         commandID::none},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const inputOutcome outcome = keyDownOutcome(r.key, r.before, r.view);
        EXPECT_EQ(outcome.handled, r.handled);
        EXPECT_EQ(outcome.focus.button, r.after.button);
        EXPECT_EQ(outcome.focus.ringShown, r.after.ringShown);
        EXPECT_EQ(outcome.repaint, r.repaint);
        EXPECT_EQ(outcome.run, r.run);
    }
}

TEST(inputDecision, oneClick) {
    // The buttons are laid out in the order scan, save, close. The points below are taken from the
    // edges of this rectangle: right - 1 and bottom - 1 are the last pixels inside.
    const pixelRect save = painted[1].place;
    struct row {
        const char* what;
        pixelPoint at;
        keyboardFocusRecord before;
        scanView view;
        // The focus expected afterwards. A click that hits no enabled button leaves it where it
        // was, as the third row shows with the scan button.
        buttonID focus;
        // A moved focus is visible only through the ring, so without the ring there is nothing to
        // repaint.
        bool repaint;
        commandID run;
    };
    const row rows[] = {
        {"a click gives the button the focus and runs its command",
         {save.left, save.top},
         {},
         withReport(),
         buttonSave,
         false,
         commandID::saveReport},
        {"the right and bottom edges are outside",
         {save.right, save.bottom - 1},
         {},
         withReport(),
         0,
         false,
         commandID::none},
        {"a disabled button is not hit",
         {save.left, save.top},
         {buttonScan, false},
         {},
         buttonScan,
         false,
         commandID::none},
        {"with the ring shown the moved focus repaints",
         {save.right - 1, save.bottom - 1},
         {buttonScan, true},
         withReport(),
         buttonSave,
         true,
         commandID::saveReport},
        {"the scan button takes the focus during a check but starts nothing",
         {painted[0].place.left, save.top},
         {},
         running(),
         buttonScan,
         false,
         commandID::none},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const inputOutcome outcome = pointerOutcome(r.at, painted, r.before, r.view);
        // A click counts as handled even if it hits nothing, and it never switches the ring on or
        // off, unlike a key.
        EXPECT_TRUE(outcome.handled);
        EXPECT_EQ(outcome.focus.button, r.focus);
        EXPECT_EQ(outcome.focus.ringShown, r.before.ringShown);
        EXPECT_EQ(outcome.repaint, r.repaint);
        EXPECT_EQ(outcome.run, r.run);
    }
    // A press that names its button needs neither a position nor a focus. The ID 7 belongs to no
    // button and runs nothing.
    EXPECT_EQ(pressOutcome(buttonClose, {}), commandID::closeWindow);
    EXPECT_EQ(pressOutcome(7, {}), commandID::none);
}

TEST(pictureLayout, aScaledPictureIsLaidOutAtItsFullSize) {
    struct row {
        const char* what;
        // Holds the factor and the full size before scaling.
        pictureScale scale;
        pixelSize client, layout;
    };
    // The full size is taken from the scale and not worked back from the client area, which is
    // rounded: 721 * 0.5 = 360.5 becomes 361, and 361 / 0.5 would give 722. Where the scale holds
    // no size, the client area is used as it is.
    const row rows[] = {
        {"factor 1: the client area", {1.0, 1144, 721}, {1144, 721}, {1144, 721}},
        {"scaled down: the full size", {0.5, 1144, 721}, {572, 361}, {1144, 721}},
        {"scaled up at 150 %: the design size", {1.5, 1154, 735}, {1731, 1103}, {1154, 735}},
        {"a scale without a size: the client area", {0.5, 0, 0}, {572, 361}, {572, 361}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const pixelSize size = layoutSizeOf(r.scale, r.client);
        EXPECT_EQ(size.W, r.layout.W);
        EXPECT_EQ(size.H, r.layout.H);
    }
}
