// End-to-end: the real window on screens of different sizes. On a screen whose work area holds
// the window it opens as it always has; on one too small (tests/e2e/small_screen.sh makes such a
// screen: Xvfb of that size, the work area set on its root window, and tells this program through
// TONVELO_SCREEN and TONVELO_WORK_AREA) it lies inside the work area, shows the whole picture
// scaled down, and real clicks at the scaled centres of its buttons act on those buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "e2e_fixture.h"
#include "render/panels.h"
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
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = W;
    info.bmiHeader.biHeight = -H;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, W, H, screen, 0, 0, SRCCOPY);
    GdiFlush();
    picture image{W, H, std::vector<uint32_t>(size_t(W) * size_t(H))};
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<const uint32_t*>(bits)[i] & 0xFFFFFF;
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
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
        picture shown;
        int64_t differing = 0;
        const ULONGLONG end = GetTickCount64() + timeoutMs;
        do {
            movePointer(window, 1, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            shown = captureClient(window);
            differing = differingPixels(shown, expected, area);
            if (differing == 0) return ::testing::AssertionSuccess();
        } while (GetTickCount64() < end);
        saveBitmap(shown, root / (std::string(what) + "-shown.bmp"));
        saveBitmap(expected, root / (std::string(what) + "-expected.bmp"));
        return ::testing::AssertionFailure()
               << what << ": " << differing << " pixels differ (pictures in " << utf8(root.wstring()) << ")";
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

    // The picture for people to look at: the pointer away from the window, nothing hovered.
    const std::string shot = environmentValue("TONVELO_SCREENSHOT");
    if (!shot.empty()) {
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        saveBitmap(captureScreen(), windowsPathOfUnixPath(shot));
    }

    // "Close": the process ends, with status 0.
    clickAtScreen(scaledCentreOnScreen(closeButtonCentre, scale));
    EXPECT_EQ(exitStatus(), "0");
}
