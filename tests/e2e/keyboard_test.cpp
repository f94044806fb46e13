// End-to-end: the real product worked with the keyboard alone, typed for real through the X
// server (x_keyboard.h): Tab, Return and Escape start a check, save its report and close the
// window, and the focus ring shows where the keyboard is.
#include <gtest/gtest.h>

#include "e2e_fixture.h"
#include "render/buttons.h"
#include "x_keyboard.h"

namespace {

// The buttons with their focus rings, which lie a few pixels outside them.
RECT buttonsAndRings(const picture& image) {
    return {26, image.H - 78, image.W - 26, image.H - 16};
}

// The client point the keys are typed at: inside the window, over no button.
constexpr POINT typingPoint{1, 1};

} // namespace

class e2eKeyboard : public e2eTest {
  protected:
    void TearDown() override {
        expectedFocus = {};
        e2eTest::TearDown();
    }

    void type(const std::string& keys) {
        std::string error;
        ASSERT_TRUE(typeKeysInWindow(window, typingPoint, keys, error)) << error;
    }

    // What the window should show with the ring on the button (in the expected picture, which
    // this process paints with expectedFocus).
    ::testing::AssertionResult ringOn(buttonID id, const shownState& state, const char* what) {
        expectedFocus = {id, true};
        return shows(state, buttonsAndRings, what);
    }
};

TEST_F(e2eKeyboard, tabReturnAndEscapeCheckSaveAndClose) {
    ASSERT_NO_FATAL_FAILURE(start());
    const shownState initial{};
    ASSERT_TRUE(shows(initial, buttonsAndRings, "no-ring-before-the-keyboard"));

    type("Tab");
    ASSERT_TRUE(ringOn(buttonScan, initial, "ring-on-scan"));

    type("Return");
    const shownState finished{false, 100, tr("finished"), "", "report", std::make_shared<HardwareResult>()};
    ASSERT_TRUE(ringOn(buttonScan, finished, "finished-with-ring-on-scan"));
    EXPECT_EQ(powerShellRuns(), 1);

    // Save is enabled now, so Tab lands on it; Shift+Tab goes back and Tab forth again.
    type("Tab");
    ASSERT_TRUE(ringOn(buttonSave, finished, "ring-on-save"));
    type("shift+Tab");
    ASSERT_TRUE(ringOn(buttonScan, finished, "ring-back-on-scan"));
    type("Tab");
    ASSERT_TRUE(ringOn(buttonSave, finished, "ring-on-save-again"));

    type("Return");
    const messageBox box = waitForMessageBox(*product, busyMachineWaitMs);
    ASSERT_NE(box.box, nullptr) << "Return on the save button brought no message box";
    EXPECT_EQ(box.caption, L"Report saved");
    const std::string prefix = "The report was saved to:\n";
    const std::string text = utf8(box.text);
    ASSERT_EQ(text.substr(0, prefix.size()), prefix);
    const std::string saved = readBytes(utf16(text.substr(prefix.size())));
    EXPECT_EQ(reportLines(saved).at(0), "TONVELO PRO \xE2\x80\x93 " + tr("report_title"));
    // The box's OK, with the keyboard too.
    RECT boxRect{};
    GetWindowRect(box.box, &boxRect);
    std::string error;
    ASSERT_TRUE(typeKeysAt({boxRect.left + 10, boxRect.top + 10}, "Return", error)) << error;
    EXPECT_TRUE(waitUntilGone(box.box)) << "Return did not close the message box";

    type("Escape");
    EXPECT_EQ(exitStatus(), "0");
    EXPECT_EQ(leftoverTemporaryFiles(), "");
}

TEST_F(e2eKeyboard, escapeClosesTheWindowWhileACheckRuns) {
    // The stand-in floods its output for minutes, so the check stays in its first stage.
    ASSERT_NO_FATAL_FAILURE(start({{L"FAKE_TOOL_FLOOD", L"100000000000"}}));
    type("Tab Return");
    ASSERT_TRUE(ringOn(buttonScan, {true, 2, tr("stage_start"), "", "", nullptr}, "running"));
    type("Escape");
    EXPECT_EQ(exitStatus(), "0");
    EXPECT_EQ(leftoverTemporaryFiles(), "");
}
