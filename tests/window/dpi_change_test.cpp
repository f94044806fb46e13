// The window moved to a monitor of another scale: WM_DPICHANGED, as Windows sends it (Wine never
// does), resizes and rescales the real window, fitted to the work area of its monitor, and brings
// it back exactly when it returns to 96 dpi.
#include <gtest/gtest.h>

#include "test_window.h"

#include <cmath>
#include <string>

#include "render/buttons.h"
#include "window/main_window.h"
#include "window/picture_geometry.h"
#include "window/window_proc.h"

namespace {

std::string rectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

RECT workAreaOf(const RECT& place) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

// A WM_DPICHANGED for dpi with a suggested rectangle; Windows puts the DPI in both words.
LRESULT sendDpiChanged(HWND window, UINT dpi, const RECT& suggested) {
    RECT copy = suggested; // the handler may not keep the pointer
    return SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&copy));
}

} // namespace

using dpiChangeTest = windowTest;

TEST_F(dpiChangeTest, aMonitorAt150PercentRescalesTheWindowAndBackAt96RestoresIt) {
    RECT before{};
    GetWindowRect(window, &before);
    const pictureScale design = mainWindowState.scale;
    ASSERT_EQ(design.factor, 1.0) << "this screen is too small for the unscaled window";
    const RECT work = workAreaOf(before);

    // Windows suggests the old corner with the outer size at 150 %.
    const RECT suggested{before.left, before.top, before.left + 1740, before.top + 1120};
    EXPECT_EQ(sendDpiChanged(window, 144, suggested), 0);
    RECT expectedOuter{};
    pictureScale expected;
    fitMainWindow(work, 144, suggested.left, suggested.top, expectedOuter, expected);
    EXPECT_EQ(mainWindowState.dpi, 144u);
    EXPECT_EQ(mainWindowState.scale.factor, expected.factor);
    EXPECT_GT(expected.factor, 1.0);
    EXPECT_LE(expected.factor, 1.5);
    EXPECT_EQ(mainWindowState.scale.W, design.W);
    EXPECT_EQ(mainWindowState.scale.H, design.H);

    // Wine keeps the frame of the DPI the process started with, so the outer size may differ
    // from the one computed for 144 dpi; the corner and the client size may not.
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, expectedOuter.left);
    EXPECT_EQ(outer.top, expectedOuter.top);
    EXPECT_TRUE(outer.left >= work.left && outer.top >= work.top && outer.right <= work.right &&
                outer.bottom <= work.bottom)
        << "window " << rectText(outer) << ", work area " << rectText(work);
    RECT client{};
    GetClientRect(window, &client);
    const double factor = mainWindowState.scale.factor;
    const RECT frame144 = outerRectOfClient(0, 0, 144);
    EXPECT_EQ(client.right, expectedOuter.right - expectedOuter.left - (frame144.right - frame144.left));
    EXPECT_EQ(client.bottom, expectedOuter.bottom - expectedOuter.top - (frame144.bottom - frame144.top));
    EXPECT_NEAR(client.right, design.W * factor, 1.0);
    EXPECT_NEAR(client.bottom, design.H * factor, 1.0);
    std::printf("WM_DPICHANGED to 144 on work area %s: window %s, client %ld x %ld, factor %.4f\n",
                rectText(work).c_str(), rectText(outer).c_str(), client.right, client.bottom, factor);

    // The picture is still laid out at the design size; the pointer reaches the buttons scaled.
    EXPECT_EQ(pictureSizeOf(window).W, design.W);
    paintNow(window);
    ASSERT_FALSE(mainWindowState.painted.empty());
    for (const buttonRect& b : mainWindowState.painted) {
        SCOPED_TRACE(b.id);
        const int32_t x = int32_t(std::lround((b.place.left + b.place.right) / 2.0 * factor));
        const int32_t y = int32_t(std::lround((b.place.top + b.place.bottom) / 2.0 * factor));
        wndProc(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        EXPECT_EQ(mainWindowState.hover,
                  b.id == buttonSave ? buttonID(0) : b.id); // no report: save does not count
    }

    // Back on a monitor at 100 %: the usual window, unscaled.
    EXPECT_EQ(sendDpiChanged(window, 96, before), 0);
    GetWindowRect(window, &outer);
    EXPECT_EQ(rectText(outer), rectText(before));
    EXPECT_EQ(mainWindowState.scale.factor, 1.0);
    EXPECT_EQ(mainWindowState.dpi, 96u);
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, design.W);
    EXPECT_EQ(client.bottom, design.H);
}
