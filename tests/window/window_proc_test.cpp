/*
 * Checks how wndProc decodes and answers window messages, which properties the created window and
 * its class have, and what start-up does when it fails. Most tests call wndProc directly and then
 * look at its return value, the message queue, the update region or the scan state. They share the
 * fixture's single window, so whatever a test takes away, such as the fonts, it has to put back.
 */
#include <gtest/gtest.h>

#include "test_window.h"

#include "check/scan_state.h"
#include "render/buttons.h"
#include "render/fonts.h"
#include "render/logo.h"
#include "support/language_scope.h"
#include "support/scan_state_setup.h"
#include "text/catalogue.h"
#include "window/main_window.h"
#include "window/window_proc.h"

TEST(pointFromLParam, readsBothHalvesAsSigned16BitValues) {
    struct row {
        uint64_t lParam;
        int32_t x, y;
    };
    // The low half is x and the high half y: 0x00C80064 gives x = 0x64 = 100 and y = 0xC8 = 200.
    // In 0x80007FFF the halves are the two extremes, 32767 and -32768, so reading them unsigned
    // would fail.
    const row rows[] = {
        {0x00000000, 0, 0},
        {0x00C80064, 100, 200},
        {0x0000FFFF, -1, 0},
        {0xFFFF0000, 0, -1},
        {0x80007FFF, 32767, -32768},
        // Bits above the low 32 do not belong to the position.
        {0xFFFFFFFF00050007ull, 7, 5},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.lParam);
        const pixelPoint p = pointFromLParam(static_cast<LPARAM>(r.lParam));
        EXPECT_EQ(p.x, r.x);
        EXPECT_EQ(p.y, r.y);
    }
}

using mainWindowTest = windowTest;

TEST_F(mainWindowTest, opensFixedSizeAtItsPlaceWithTheClassRecord) {
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, 80);
    EXPECT_EQ(outer.top, 40);
    EXPECT_EQ(outer.right - outer.left, 1160);
    EXPECT_EQ(outer.bottom - outer.top, 760);

    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0); // cannot be resized or maximised
    EXPECT_NE(style & WS_MINIMIZEBOX, 0);
    EXPECT_NE(style & WS_SYSMENU, 0);

    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    EXPECT_STREQ(title, L"Tonvelo Pro \u2013 Hardware-Test");
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    EXPECT_STREQ(className, L"TonveloProHardwareTestWindow");

    EXPECT_EQ(GetClassLongPtrW(window, GCL_STYLE), CS_VREDRAW | CS_HREDRAW); // no double clicks
    // Without a background brush Windows does not erase the client area before painting.
    EXPECT_EQ(GetClassLongPtrW(window, GCLP_HBRBACKGROUND), 0);
    EXPECT_NE(GetClassLongPtrW(window, GCLP_HICON), 0); // the program's icon, large and small
    EXPECT_NE(GetClassLongPtrW(window, GCLP_HICONSM), 0);
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(window, GCLP_HCURSOR)),
              LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(mainWindowTest, closingOnlyEndsTheMessageLoop) {
    for (UINT message : {UINT(WM_CLOSE), UINT(WM_DESTROY)}) {
        SCOPED_TRACE(message);
        EXPECT_EQ(wndProc(window, message, 0, 0), 0);
        MSG quit{};
        // Removing WM_QUIT in each pass makes the second message post its own, and keeps a later
        // message loop from finding it.
        ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(quit.wParam, 0u); // exit code 0
        // The window survives WM_CLOSE, so the handler does not destroy it; WM_DESTROY is only
        // passed in by hand here.
        EXPECT_TRUE(IsWindow(window));
    }
}

TEST_F(mainWindowTest, timerTicksCreepTheProgressUpTo92AndAlwaysRepaint) {
    for (const progressCreepRow& r : progressCreepRows) {
        SCOPED_TRACE(testing::Message() << r.scanning << " " << r.before);
        changeScanState([&](scanStateRecord& state) {
            state.scanning = r.scanning;
            state.progress = r.before;
        });
        // One tick takes the progress from r.before to r.after. The call needs no running timer,
        // and a repaint is expected even for rows where the progress stays the same.
        EXPECT_EQ(wndProc(window, WM_TIMER, 1, 0), 0);
        readLock guard(scanState.lock);
        EXPECT_EQ(scanState.progress, r.after);
        EXPECT_TRUE(takeRepaintRequest(window));
    }
}

TEST_F(mainWindowTest, endOfCheckStopsTheTimerAndRepaints) {
    // A real timer with the id that the fixture also kills, so that the KillTimer below fails only
    // if the handler stopped it.
    ASSERT_NE(SetTimer(window, 1, 120, nullptr), 0u);
    EXPECT_EQ(wndProc(window, wmScanDone, 0, 0), 0);
    EXPECT_TRUE(takeRepaintRequest(window));
    EXPECT_FALSE(KillTimer(window, 1)); // already stopped

    EXPECT_EQ(wndProc(window, wmScanProgress, 25, 0), 0);
    EXPECT_TRUE(takeRepaintRequest(window));
}

TEST_F(mainWindowTest, handCursorOnlyOverAHoveredButton) {
    const LPARAM overClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    // Hover is set directly: the cursor follows this value and not where the pointer really is.
    mainWindowState.hover = buttonClose;
    // Returning 1 tells Windows that the cursor has been set and needs no default handling.
    EXPECT_EQ(wndProc(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), overClient), 1);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));

    mainWindowState.hover = 0;
    wndProc(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), overClient);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(mainWindowTest, aWindowThatCannotBeMadeShowsTheStartFailureBoxAndStillExitsWithZero) {
    // The class is registered already, so a second registration fails.
    std::future<messageBoxSeen> box = closeNextMessageBox(busyMachineWaitMs);
    messageBoxSeen seen;
    {
        const languageScope restored(germanUI); // start-up chooses the language anew
        // Blocks inside the failure box until the watcher presses OK, which is why the watcher was
        // started beforehand.
        EXPECT_EQ(runHardwareTest(), 0);
        seen = box.get();
    }
    // Placed before the ASSERT, which leaves the test when it fails, so that later tests have
    // fonts to paint with either way.
    createFonts(); // the failed start-up deleted them
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.owner, nullptr);
    EXPECT_EQ(seen.text, L"The hardware test window could not be started.");
    EXPECT_EQ(seen.caption, L"Tonvelo Pro \u2013 Error");
    EXPECT_EQ(logo.gdiplusToken, 0u); // GDI+ was shut down again
}
