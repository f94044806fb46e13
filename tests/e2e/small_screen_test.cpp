// End-to-end: the real window on screens of different sizes. On a screen whose work area holds
// the window it opens as it always has; on one too small (tests/e2e/small_screen.sh makes such a
// screen: Xvfb of that size, the work area set on its root window, and tells this program through
// TONVELO_SCREEN and TONVELO_WORK_AREA) it lies inside the work area, shows the whole picture
// scaled down, and real clicks at the scaled centres of its buttons act on those buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "e2e_fixture.h"
#include "render/panels.h"
#include "support/dib_canvas.h"
#include "window/main_window.h"

namespace {

std::string rectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The work area of the monitor the window opens on, as Windows reports it to any program.
RECT workAreaAtUsualPlace() {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromRect(&mainWindowUsualRect, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

// The whole screen, read back from the screen's own device context.
picture captureScreen() {
    const int32_t W = GetSystemMetrics(SM_CXSCREEN);
    const int32_t H = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    picture image{W, H, std::vector<uint32_t>(size_t(W) * size_t(H))};
    {
        const dibCanvas memory(W, H, screen);
        BitBlt(memory.dc, 0, 0, W, H, screen, 0, 0, SRCCOPY);
        GdiFlush();
        for (size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = memory.bits[i] & 0xFFFFFF;
    }
    ReleaseDC(nullptr, screen);
    return image;
}

// A press and release of the left button at a screen point, as the pointer device would send it.
void clickAtScreen(POINT at) {
    SetCursorPos(at.x, at.y);
    INPUT input[2] = {};
    input[0].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].type = INPUT_MOUSE;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
}

// A layout rectangle in client pixels of a picture scaled by factor, widened to whole pixels.
RECT scaledRegion(const RECT& layout, double factor) {
    return {LONG(std::floor(layout.left * factor)), LONG(std::floor(layout.top * factor)),
            LONG(std::ceil(layout.right * factor)), LONG(std::ceil(layout.bottom * factor))};
}

class screenFit : public e2eTest {
  protected:
    // e2eTest::start, but for a window of any size (start expects the unscaled one).
    void startAnySize() {
        const productOptions options = standinRunOptions(root, home, temp);
        std::string error;
        ASSERT_TRUE(startProduct(*product, windowsPathOfUnixPath(TONVELO_E2E_PRODUCT), options, error))
            << error;
        window = waitForWindow(*product, windowClass, busyMachineWaitMs);
        ASSERT_NE(window, nullptr) << "the window did not appear";
        RECT client{};
        GetClientRect(window, &client);
        W = client.right;
        H = client.bottom;
    }

    // Waits until the window (nothing hovered) shows in area what expected holds there.
    ::testing::AssertionResult showsPicture(const picture& expected, const RECT& area, const char* what,
                                            DWORD timeoutMs) {
        return waitForPicture(window, expected, area, {}, timeoutMs, 50, root, what);
    }

    // The screen point at the centre of a button as the scaled window shows it.
    POINT scaledCentreOnScreen(POINT (*button)(const picture&), const pictureScale& scale) {
        picture layout;
        layout.W = scale.W;
        layout.H = scale.H;
        const POINT centre = button(layout);
        POINT at{LONG(std::lround(centre.x * scale.factor)), LONG(std::lround(centre.y * scale.factor))};
        ClientToScreen(window, &at);
        return at;
    }
};

// The picture for people to look at, where TONVELO_SCREENSHOT names a file: the pointer away
// from the window, nothing hovered.
void saveScreenshotIfAsked() {
    const std::string shot = environmentValue("TONVELO_SCREENSHOT");
    if (shot.empty()) return;
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    saveBitmap(captureScreen(), windowsPathOfUnixPath(shot));
}

} // namespace

TEST_F(screenFit, whereTheWorkAreaHoldsTheWindowItOpensAsAlways) {
    if (!environmentValue("TONVELO_SCREEN").empty()) GTEST_SKIP() << "runs on the default screen only";
    const RECT work = workAreaAtUsualPlace();
    if (!inside(mainWindowUsualRect, work)) GTEST_SKIP() << "this screen is too small: " << rectText(work);

    ASSERT_NO_FATAL_FAILURE(startAnySize());
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(rectText(outer), rectText(mainWindowUsualRect));
    EXPECT_TRUE(showsPicture(paintExpected({}, W, H), {0, 0, W, H}, "unscaled", busyMachineWaitMs));
}

TEST_F(screenFit, onASmallScreenTheScaledWindowFitsTheWorkAreaAndItsButtonsAct) {
    const std::string screen = environmentValue("TONVELO_SCREEN");
    if (screen.empty()) GTEST_SKIP() << "runs on a small screen only (tests/e2e/small_screen.sh)";
    RECT work{};
    ASSERT_EQ(std::sscanf(environmentValue("TONVELO_WORK_AREA").c_str(), "%ld,%ld,%ld,%ld", &work.left,
                          &work.top, &work.right, &work.bottom),
              4);
    // Wine took the work area from the screen's root window, as Windows takes it from the taskbar.
    ASSERT_EQ(rectText(workAreaAtUsualPlace()), rectText(work));
    RECT expectedOuter{};
    pictureScale scale;
    fitMainWindow(work, expectedOuter, scale);
    ASSERT_LT(scale.factor, 1.0) << "the window fits this screen unscaled";

    ASSERT_NO_FATAL_FAILURE(startAnySize());
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_TRUE(inside(outer, work)) << "window " << rectText(outer) << ", work area " << rectText(work);
    EXPECT_EQ(rectText(outer), rectText(expectedOuter));
    EXPECT_EQ(W, int32_t(scale.W * scale.factor));
    EXPECT_EQ(H, int32_t(scale.H * scale.factor));
    std::printf("screen %s, work area %s: window %s, client %d x %d, factor %.4f\n", screen.c_str(),
                rectText(work).c_str(), rectText(outer).c_str(), W, H, scale.factor);
    // The whole picture, scaled.
    ASSERT_TRUE(
        showsPicture(paintExpectedScaled({}, scale, W, H), {0, 0, W, H}, "initial", busyMachineWaitMs));

    // "Check hardware now": the check runs and ends with its report.
    clickAtScreen(scaledCentreOnScreen(scanButtonCentre, scale));
    picture layout;
    layout.W = scale.W;
    layout.H = scale.H;
    const shownState finished{false, 100, tr("finished"), "", "report", std::make_shared<HardwareResult>()};
    const picture finishedPicture = paintExpectedScaled(finished, scale, W, H);
    EXPECT_TRUE(showsPicture(finishedPicture, scaledRegion(progressRegion(layout), scale.factor),
                             "finished-progress", busyMachineWaitMs));
    EXPECT_TRUE(showsPicture(finishedPicture, scaledRegion(buttonsRegion(layout), scale.factor),
                             "finished-buttons", busyMachineWaitMs));
    EXPECT_EQ(powerShellRuns(), 1);

    // "Save report": the report goes to the desktop and a box says so.
    clickAtScreen(scaledCentreOnScreen(saveButtonCentre, scale));
    const messageBox box = waitForMessageBox(*product, busyMachineWaitMs);
    ASSERT_NE(box.box, nullptr) << "no message box after the press on the save button";
    EXPECT_EQ(box.caption, L"Report saved");
    closeMessageBox(box);
    waitUntilGone(box.box);

    saveScreenshotIfAsked();

    // "Close": the process ends, with status 0.
    clickAtScreen(scaledCentreOnScreen(closeButtonCentre, scale));
    EXPECT_EQ(exitStatus(), "0");
}

namespace {

// A picture stretched to width x height by StretchBlt, as Windows stretches the bitmap of a window
// that is not DPI aware.
picture stretched(const picture& source, int32_t width, int32_t height) {
    HDC screen = GetDC(nullptr);
    picture image{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
    {
        const dibCanvas from(source.W, source.H, screen);
        const dibCanvas to(width, height, screen);
        std::copy(source.pixels.begin(), source.pixels.end(), from.bits);
        SetStretchBltMode(to.dc, HALFTONE);
        SetBrushOrgEx(to.dc, 0, 0, nullptr);
        StretchBlt(to.dc, 0, 0, width, height, from.dc, 0, 0, source.W, source.H, SRCCOPY);
        GdiFlush();
        for (size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = to.bits[i] & 0xFFFFFF;
    }
    ReleaseDC(nullptr, screen);
    return image;
}

using screenFitAtDpi = screenFit;

} // namespace

// At 150 % on 2560 x 1600 and at 200 % on 1920 x 1080 (tests/e2e/small_screen.sh sets Wine's
// LogPixels for the session): the client area is the design size times the display scale, or
// fitted where that does not fit; the picture is drawn at that size, not stretched; the buttons act
// at their scaled centres.
TEST_F(screenFitAtDpi, theWindowIsDrawnAtTheDisplayScaleAndItsButtonsAct) {
    const std::string logPixels = environmentValue("TONVELO_LOG_PIXELS");
    if (logPixels.empty() || logPixels == "96") GTEST_SKIP() << "runs at another DPI only (small_screen.sh)";
    const uint32_t dpi = uint32_t(std::stoul(logPixels));
    HDC screenDc = GetDC(nullptr);
    const int systemDpi = GetDeviceCaps(screenDc, LOGPIXELSX);
    ReleaseDC(nullptr, screenDc);
    ASSERT_EQ(systemDpi, int(dpi)) << "Wine did not take LogPixels";
    RECT work{};
    ASSERT_EQ(std::sscanf(environmentValue("TONVELO_WORK_AREA").c_str(), "%ld,%ld,%ld,%ld", &work.left,
                          &work.top, &work.right, &work.bottom),
              4);

    RECT expectedOuter{};
    pictureScale scale;
    fitMainWindow(work, dpi, mainWindowUsualRect.left, mainWindowUsualRect.top, expectedOuter, scale);
    const double displayScale = dpi / 96.0;
    ASSERT_NO_FATAL_FAILURE(startAnySize());
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(rectText(outer), rectText(expectedOuter));
    EXPECT_TRUE(inside(outer, work)) << "window " << rectText(outer) << ", work area " << rectText(work);
    EXPECT_LE(scale.factor, displayScale);
    EXPECT_NEAR(W, scale.W * scale.factor, 1.0);
    EXPECT_NEAR(H, scale.H * scale.factor, 1.0);
    if (scale.factor == displayScale) {
        // The design size times the scale, a half pixel either way.
        EXPECT_NEAR(W, scale.W * displayScale, 1.0);
        EXPECT_NEAR(H, scale.H * displayScale, 1.0);
    }
    std::printf("screen %s at %u dpi (scale %.2f): design %d x %d, window %s, client %d x %d, factor %.4f\n",
                environmentValue("TONVELO_SCREEN").c_str(), dpi, displayScale, scale.W, scale.H,
                rectText(outer).c_str(), W, H, scale.factor);

    // The picture at that size, painted by the product's own code, pixel for pixel; and not the
    // 96-dpi picture stretched, whose letters would be blurred.
    const picture expected = paintExpectedScaled({}, scale, W, H);
    ASSERT_TRUE(showsPicture(expected, {0, 0, W, H}, "scaled", busyMachineWaitMs));
    picture layout;
    layout.W = scale.W;
    layout.H = scale.H;
    const RECT text = scaledRegion(summaryRegion(layout), scale.factor);
    const picture blurred = stretched(paintExpected({}, scale.W, scale.H), W, H);
    const int64_t differing = differingPixels(captureClient(window), blurred, text);
    EXPECT_GT(differing, 1000) << "the overall result reads as the stretched 96-dpi picture";
    std::printf("the overall result's text region differs from the stretched picture in %lld pixels\n",
                static_cast<long long>(differing));

    // "Check hardware now", "Save report", "Close" at their scaled centres.
    clickAtScreen(scaledCentreOnScreen(scanButtonCentre, scale));
    const shownState finished{false, 100, tr("finished"), "", "report", std::make_shared<HardwareResult>()};
    const picture finishedPicture = paintExpectedScaled(finished, scale, W, H);
    EXPECT_TRUE(showsPicture(finishedPicture, scaledRegion(progressRegion(layout), scale.factor),
                             "finished-progress", 90000));
    EXPECT_TRUE(showsPicture(finishedPicture, scaledRegion(buttonsRegion(layout), scale.factor),
                             "finished-buttons", busyMachineWaitMs));
    clickAtScreen(scaledCentreOnScreen(saveButtonCentre, scale));
    const messageBox box = waitForMessageBox(*product, busyMachineWaitMs);
    ASSERT_NE(box.box, nullptr) << "no message box after the press on the save button";
    EXPECT_EQ(box.caption, L"Report saved");
    closeMessageBox(box);
    waitUntilGone(box.box);

    saveScreenshotIfAsked();

    clickAtScreen(scaledCentreOnScreen(closeButtonCentre, scale));
    EXPECT_EQ(exitStatus(), "0");
}
