/*
 * Checks how the 1144 x 721 client is enlarged for the display scale and shrunk again when the
 * work area, less the 16 x 39 frame, cannot hold it. A table compares the factor and the rounded
 * size, a second test ties the result at scale 1.0 to the fit without a scale, and the last one
 * turns dpi into a scale.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "view/screen_fit.h"

// A design size of 1144 x 721 and a frame of 16 x 39 pixels at each scale.
TEST(displayScale, theClientAtEachScaleAndScreen) {
    struct row {
        const char* what;
        double scale;
        screenRect work;
        double factor; // 0: the largest that fits, computed from the work area
        int32_t width, height;
    };
    const row rows[] = {
        {"100 % on a screen that holds it: as laid out", 1.0, {0, 0, 1400, 900}, 1.0, 1144, 721},
        {"125 % on 1920 x 1080 less a taskbar", 1.25, {0, 0, 1920, 1040}, 1.25, 1430, 901},
        {"150 % on 2560 x 1600: a half pixel rounds up", 1.5, {0, 0, 2560, 1600}, 1.5, 1716, 1082},
        {"200 % on 3840 x 2160", 2.0, {0, 0, 3840, 2120}, 2.0, 2288, 1442},
        {"200 % on 1920 x 1080 does not fit: the height limits", 2.0, {0, 0, 1920, 1080}, 0, 1651, 1041},
        {"150 % on a work area one pixel too low", 1.5, {0, 0, 2560, 1082 + 39 - 1}, 0, 1715, 1081},
        {"an empty work area says nothing: the display scale", 1.5, {0, 0, 0, 0}, 1.5, 1716, 1082},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const clientFit fit = fitScaledClientToWorkArea(1144, 721, r.scale, 16, 39, r.work);
        // The side with less room sets the factor: 1920 x 1080 leaves 1904 / 1144 = 1.66 across
        // but 1041 / 721 = 1.44 down, so the height decides, and the width of 1651.7 is cut to
        // 1651.
        const double expected =
            r.factor != 0 ? r.factor
                          : std::min(double(r.work.right - r.work.left - 16) / 1144,
                                     double(r.work.bottom - r.work.top - 39) / 721);
        EXPECT_DOUBLE_EQ(fit.factor, expected);
        EXPECT_LE(fit.factor, r.scale);
        EXPECT_EQ(fit.clientWidth, r.width);
        EXPECT_EQ(fit.clientHeight, r.height);
        // The empty work area keeps the scale of 1.5, and a client 1716 wide could not pass a
        // comparison with a width of 0.
        if (r.work.right > r.work.left) {
            EXPECT_LE(fit.clientWidth + 16, r.work.right - r.work.left);
            EXPECT_LE(fit.clientHeight + 39, r.work.bottom - r.work.top);
        }
    }
}

TEST(displayScale, atScaleOneTheFitIsTheUnscaledOne) {
    const screenRect works[] = {{0, 0, 1366, 728}, {0, 0, 1280, 720}, {0, 0, 1400, 900}, {0, 0, 200, 100}};
    for (const screenRect& work : works) {
        const clientFit plain = fitClientToWorkArea(1144, 721, 16, 39, work);
        const clientFit scaled = fitScaledClientToWorkArea(1144, 721, 1.0, 16, 39, work);
        EXPECT_EQ(plain.factor, scaled.factor);
        EXPECT_EQ(plain.clientWidth, scaled.clientWidth);
        EXPECT_EQ(plain.clientHeight, scaled.clientHeight);
    }
}

// The scale is dpi / 96, exact in binary for these values; 0 gives 1.0, not a scale of 0.
TEST(displayScale, ofTheDpi) {
    EXPECT_EQ(displayScaleOf(96), 1.0);
    EXPECT_EQ(displayScaleOf(120), 1.25);
    EXPECT_EQ(displayScaleOf(144), 1.5);
    EXPECT_EQ(displayScaleOf(192), 2.0);
    EXPECT_EQ(displayScaleOf(0), 1.0);
}
