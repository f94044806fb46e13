// The window on a screen too small for it: where it goes (fitMainWindow, with this system's
// frame sizes), and pointer positions and accessible locations reaching the buttons through the
// scaled picture.
#include <gtest/gtest.h>

#include "test_window.h"

#include "check/scan_state.h"
#include "support/scan_state_setup.h"
#include "window/main_window.h"
#include "window/picture_geometry.h"

namespace {

RECT outerOfClient(int32_t width, int32_t height) {
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, mainWindowStyle, FALSE, 0);
    return outer;
}

bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

TEST(fitMainWindow, keepsTheUsualRectangleWhereItFitsAndScalesTheClientWhereNot) {
    struct row {
        const char* what;
        RECT work;
        bool scaled;
    };
    const row rows[] = {
        {"1920 x 1080 less a taskbar", {0, 0, 1920, 1040}, false},
        {"just the usual rectangle", {80, 40, 1240, 800}, false},
        {"1280 x 720", {0, 0, 1280, 720}, true},
        {"1366 x 768 less a taskbar", {0, 0, 1366, 728}, true},
        {"1366 x 768, taskbar at the top", {0, 40, 1366, 768}, true},
        {"a monitor right of the primary one", {1920, 0, 3200, 720}, true},
    };
    const RECT frame = outerOfClient(0, 0);
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        RECT outer{};
        pictureScale scale;
        fitMainWindow(r.work, outer, scale);
        // The layout is the client area of the usual outer size, whatever the screen.
        EXPECT_EQ(scale.W + (frame.right - frame.left), 1160);
        EXPECT_EQ(scale.H + (frame.bottom - frame.top), 760);
        if (!r.scaled) {
            EXPECT_EQ(scale.factor, 1.0);
            EXPECT_EQ(outer.left, 80);
            EXPECT_EQ(outer.top, 40);
            EXPECT_EQ(outer.right, 1240);
            EXPECT_EQ(outer.bottom, 800);
            continue;
        }
        EXPECT_LT(scale.factor, 1.0);
        EXPECT_TRUE(inside(outer, r.work))
            << outer.left << ", " << outer.top << ", " << outer.right << ", " << outer.bottom;
        // The outer size is the frame around the scaled client area, which fills the work area's
        // height (the side that limits it here).
        EXPECT_EQ(outer.bottom - outer.top, r.work.bottom - r.work.top);
        const RECT client = outerOfClient(int32_t(scale.W * scale.factor), int32_t(scale.H * scale.factor));
        EXPECT_EQ(outer.right - outer.left, client.right - client.left);
    }
}

// The window's picture at half size: the button rectangles stay in layout pixels, and pointer
// positions in client pixels reach them doubled.
class halfScaleWindowTest : public windowTest {
  protected:
    void SetUp() override {
        windowTest::SetUp();
        saved_ = mainWindowState.scale;
        RECT client{};
        GetClientRect(window, &client);
        mainWindowState.scale = {0.5, client.right, client.bottom};
        // So that the save button counts.
        changeScanState([](scanStateRecord& state) { state.report = "report"; });
        paintNow(window);
    }
    void TearDown() override {
        mainWindowState.scale = saved_;
        windowTest::TearDown();
    }
    pictureScale saved_;
};

TEST_F(halfScaleWindowTest, pointerPositionsAreDividedByTheScaleBeforeHitTesting) {
    EXPECT_EQ(clientScale(), 0.5);
    ASSERT_EQ(mainWindowState.painted.size(), 3u);
    EXPECT_EQ(mainWindowState.painted[0].place.bottom, mainWindowState.scale.H - 24);
    for (const buttonRect& b : mainWindowState.painted) {
        SCOPED_TRACE(b.id);
        const pixelRect& r = b.place;
        // The centre, and on either side of the left and the right edge, at half the layout's
        // coordinates, the client pixels just inside and just outside.
        struct point {
            int32_t x, y;
            buttonID expected;
        };
        const int32_t midY = (r.top + r.bottom) / 4;
        const point points[] = {
            {(r.left + r.right) / 4, midY, b.id}, {r.left / 2, midY, b.id},     {r.left / 2 - 1, midY, 0},
            {(r.right - 2) / 2, midY, b.id},      {(r.right + 1) / 2, midY, 0},
        };
        for (const point& p : points) {
            SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
            SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
            EXPECT_EQ(mainWindowState.hover, p.expected);
        }
    }
    // A press at the scaled centre of the close button acts on it.
    drainMessages(0);
    const pixelRect& close = mainWindowState.painted[2].place;
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM((close.left + close.right) / 4, (close.top + close.bottom) / 4));
    EXPECT_EQ(drainMessages(WM_CLOSE), 1);
}

// What a screen reader is told and asks at half size: button locations on the screen are half
// the layout's, and a screen point inside a button's half-size place hit-tests to that button.
TEST_F(halfScaleWindowTest, accessibleLocationsAndHitTestsFollowTheScale) {
    const pixelSize size = pictureSizeOf(window);
    EXPECT_EQ(size.W, mainWindowState.scale.W);
    EXPECT_EQ(size.H, mainWindowState.scale.H);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    for (const buttonRect& b : mainWindowState.painted) {
        SCOPED_TRACE(b.id);
        const RECT onScreen = pictureToScreen(window, b.place);
        EXPECT_EQ(onScreen.left, origin.x + b.place.left / 2);
        EXPECT_EQ(onScreen.top, origin.y + b.place.top / 2);
        EXPECT_EQ(onScreen.right, origin.x + (b.place.right + 1) / 2);
        EXPECT_EQ(onScreen.bottom, origin.y + (b.place.bottom + 1) / 2);
        const POINT centre{(onScreen.left + onScreen.right) / 2, (onScreen.top + onScreen.bottom) / 2};
        const pixelPoint inPicture = screenToPicture(window, centre);
        EXPECT_GE(inPicture.x, b.place.left);
        EXPECT_LT(inPicture.x, b.place.right);
        EXPECT_GE(inPicture.y, b.place.top);
        EXPECT_LT(inPicture.y, b.place.bottom);
    }
}
