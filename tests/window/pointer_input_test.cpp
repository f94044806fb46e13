/*
 * Drives the pointer handling of the real main window, through hitTest and handleClick directly or
 * by passing mouse messages to wndProc, and checks the hover value, repaint requests, posted
 * messages and scan state that result. Hits are resolved against mainWindowState.painted, which
 * the fixture empties before each test, so a test that needs a button calls paintNow first and
 * then takes its coordinates from rectOf. The scan state is shared with the check's worker, so
 * tests change it through changeScanState and read it under a readLock.
 */
#include <gtest/gtest.h>

#include "test_window.h"

#include "check/scan_state.h"
#include "support/scan_state_setup.h"
#include "text/catalogue.h"
#include "window/pointer_input.h"
#include "window/window_proc.h"
#include "window/window_state.h"

namespace {

void setReport(const std::string& report) {
    changeScanState([&](scanStateRecord& state) { state.report = report; });
}

// ADD_FAILURE marks the test as failed but does not stop it; the caller goes on with an all-zero
// rectangle.
pixelRect rectOf(buttonID id) {
    for (const buttonRect& entry : mainWindowState.painted)
        if (entry.id == id) return entry.place;
    ADD_FAILURE() << "no rectangle for button " << id;
    return {};
}

// Integer division rounds down, so edges 10 and 21 give 15, which is still inside because the
// right and bottom edges are exclusive.
POINT centre(const pixelRect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace

using pointerInputTest = windowTest;

TEST_F(pointerInputTest, nothingIsHitBeforeTheFirstPaint) {
    // With a report present the save button could count too, so a miss here can only come from the
    // empty list of rectangles.
    setReport("report");
    for (POINT p : {POINT{100, 700}, POINT{400, 700}, POINT{1000, 700}, POINT{0, 0}})
        EXPECT_EQ(hitTest(p.x, p.y), 0);
}

TEST_F(pointerInputTest, hitsUseTheRectanglesOfTheLastPaintWithExclusiveRightAndBottomEdges) {
    paintNow(window);
    // All three rectangles are published although no report exists yet; the disabled save button
    // is painted as well.
    ASSERT_EQ(mainWindowState.painted.size(), 3u);
    setReport("report");
    for (buttonID id : {buttonScan, buttonSave, buttonClose}) {
        SCOPED_TRACE(id);
        const pixelRect r = rectOf(id);
        // For a button from x = 100 to 300, 100 and 299 hit while 99 and 300 miss. The misses also
        // require that no other button touches this one.
        EXPECT_EQ(hitTest(r.left, r.top), id);
        EXPECT_EQ(hitTest(r.right - 1, r.bottom - 1), id);
        EXPECT_EQ(hitTest(r.right, r.top), 0);
        EXPECT_EQ(hitTest(r.left, r.bottom), 0);
        EXPECT_EQ(hitTest(r.left - 1, r.top), 0);
        EXPECT_EQ(hitTest(r.left, r.top - 1), 0);
    }
}

TEST_F(pointerInputTest, theSaveButtonCountsOnlyWhileAReportExists) {
    paintNow(window);
    const POINT save = centre(rectOf(buttonSave));
    EXPECT_EQ(hitTest(save.x, save.y), 0);
    // No repaint follows, so the same point must start to hit as soon as the report is there: the
    // rectangle comes from the last paint, the enabled state from the moment of the call.
    setReport("report");
    EXPECT_EQ(hitTest(save.x, save.y), buttonSave);
}

TEST_F(pointerInputTest, hoverRepaintsOnlyWhenTheButtonUnderThePointerChanges) {
    paintNow(window);
    // A request left over from painting would be mistaken for one caused by the first step.
    ASSERT_FALSE(takeRepaintRequest(window));
    const pixelRect scan = rectOf(buttonScan);
    const POINT close = centre(rectOf(buttonClose));
    const POINT save = centre(rectOf(buttonSave));

    struct step {
        const char* what;
        POINT at;
        buttonID hover;
        bool repaint;
    };
    // The order matters, as each step starts from the hover the one before left behind. Moving
    // from close onto the disabled save button changes hover from buttonClose to 0 and repaints;
    // the last step goes from 0 to 0 and does not.
    const step steps[] = {
        {"onto scan", {scan.left, scan.top}, buttonScan, true},
        {"within scan", {scan.right - 1, scan.bottom - 1}, buttonScan, false},
        {"onto close", close, buttonClose, true},
        {"onto disabled save", save, 0, true},
        {"off every button", {5, 5}, 0, false},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(wndProc(window, WM_MOUSEMOVE, 0, MAKELPARAM(s.at.x, s.at.y)), 0);
        EXPECT_EQ(mainWindowState.hover, s.hover);
        EXPECT_EQ(takeRepaintRequest(window), s.repaint);
        EXPECT_TRUE(mainWindowState.mouseTracking);
    }
}

TEST_F(pointerInputTest, leavingTheWindowEndsHoverAndTracking) {
    paintNow(window);
    const POINT close = centre(rectOf(buttonClose));
    wndProc(window, WM_MOUSEMOVE, 0, MAKELPARAM(close.x, close.y));
    // Discards the repaint that entering the button caused, so that the one checked below must
    // come from leaving.
    takeRepaintRequest(window);

    EXPECT_EQ(wndProc(window, WM_MOUSELEAVE, 0, 0), 0);
    EXPECT_EQ(mainWindowState.hover, 0);
    EXPECT_FALSE(mainWindowState.mouseTracking);
    EXPECT_TRUE(takeRepaintRequest(window));

    // A second leave without a hovered button has nothing to repaint.
    wndProc(window, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(takeRepaintRequest(window));
}

TEST_F(pointerInputTest, theCloseButtonPostsWmCloseToTheMainWindow) {
    paintNow(window);
    const POINT close = centre(rectOf(buttonClose));
    EXPECT_EQ(wndProc(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(close.x, close.y)), 0);
    MSG posted{};
    // The press only posts WM_CLOSE. Taking it off the queue undispatched keeps the shared window
    // from acting on it in this or a later test.
    ASSERT_TRUE(PeekMessageW(&posted, window, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_EQ(posted.wParam, 0u);
    EXPECT_EQ(posted.lParam, 0);
}

TEST_F(pointerInputTest, pressesThatMustDoNothing) {
    paintNow(window);
    const POINT scan = centre(rectOf(buttonScan));
    const POINT save = centre(rectOf(buttonSave));
    struct row {
        const char* what;
        bool scanning;
        POINT at;
    };
    const row rows[] = {
        {"scan during a check", true, scan},
        {"save without a report", false, save},
        {"outside every button", false, {600, 300}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // 57 and "stage" are markers: a check that started would overwrite both, as the next test
        // shows.
        changeScanState([&](scanStateRecord& state) {
            state.scanning = r.scanning;
            state.progress = 57;
            state.stage = "stage";
        });
        handleClick(r.at.x, r.at.y);
        {
            readLock guard(scanState.lock);
            EXPECT_EQ(scanState.progress, 57);
            EXPECT_EQ(scanState.stage, "stage");
        }
        EXPECT_FALSE(KillTimer(window, 1)); // no check was started
        // Also empties the queue, so that nothing carries over into the next row.
        EXPECT_EQ(drainMessages(WM_CLOSE), 0);
    }
}

TEST_F(pointerInputTest, aPressOnScanStartsACheckThatEndsWithTheTimerStopped) {
    paintNow(window);
    const POINT scan = centre(rectOf(buttonScan));
    // Leftovers of an earlier failed check, which the press has to replace.
    changeScanState([](scanStateRecord& state) {
        state.errorText = "old failure";
        state.progress = 100;
    });
    handleClick(scan.x, scan.y);
    {
        // The worker may already have reached its first stage, but no timer tick has been
        // handled yet and the old failure is gone.
        readLock guard(scanState.lock);
        ASSERT_TRUE(scanState.scanning);
        EXPECT_TRUE(scanState.progress == 2 || scanState.progress == 8) << scanState.progress;
        EXPECT_TRUE(scanState.stage == tr("stage_start") || scanState.stage == tr("stage_system"));
        EXPECT_EQ(scanState.errorText, "");
        EXPECT_EQ(scanState.report, "");
        EXPECT_EQ(scanState.result, nullptr);
    }
    EXPECT_TRUE(takeRepaintRequest(window));

    // Run the message loop until the worker's end-of-check message has been handled.
    const ULONGLONG end = GetTickCount64() + 60000;
    bool done = false;
    while (!done && GetTickCount64() < end) {
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Sleeps until a message arrives, for 50 ms at most, so the loop neither spins nor
            // misses its deadline when no message comes.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            continue;
        }
        // The flag is set first, but the message is still dispatched in this pass, so its handler
        // has run before the loop ends.
        if (msg.message == wmScanDone) done = true;
        DispatchMessageW(&msg);
    }
    ASSERT_TRUE(done);
    readLock guard(scanState.lock);
    EXPECT_FALSE(scanState.scanning);
    // Holds for both outcomes, since the test accepts a check that ends in an error as well as one
    // that ends in a report.
    EXPECT_EQ(scanState.progress, 100);
    EXPECT_NE(scanState.errorText.empty(), scanState.report.empty()); // exactly one outcome
    EXPECT_FALSE(KillTimer(window, 1)); // the end of the check stopped the timer
}
