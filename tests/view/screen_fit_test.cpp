/*
 * Checks the arithmetic that fits a window to a monitor's work area: the factor and client size,
 * the corner where the outer window goes, and the way back from client pixels to layout pixels.
 * The frame is taken off the work area, the client is scaled to what remains, and the outer size,
 * client plus frame, is then placed. A work area may start at negative coordinates, so its size
 * comes from the differences of its edges. Tables give worked cases, and two sweeps check the
 * rules between them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "view/screen_fit.h"

namespace {

// The window's client layout and frame as Wine computes them for the outer 1160 x 760 (borders
// of 3 pixels, a title bar of 22).
constexpr int32_t layoutW = 1154;
constexpr int32_t layoutH = 735;
// Adding the frame to the layout gives back the outer size: 1154 + 6 = 1160 and 735 + 25 = 760.
constexpr int32_t frameW = 6;
constexpr int32_t frameH = 25;

} // namespace

TEST(fitClientToWorkArea, scalesOnlyWhatDoesNotFitRoundingTheClientDown) {
    struct row {
        const char* what;
        pixelRect work;
        double factor;
        int32_t clientW, clientH;
    };
    // For 1280 x 720 the height leaves 720 - 25 = 695 of 735, a factor of 0.9456; 1154 times that
    // is 1091.2, cut to 1091. At 1000 x 1000 the width limits instead: 994 / 1154, and 735 times
    // that is 633.1, cut to 633.
    const row rows[] = {
        {"1920 x 1080 less a taskbar", {0, 0, 1920, 1040}, 1.0, layoutW, layoutH},
        {"exactly the outer size", {0, 0, 1160, 760}, 1.0, layoutW, layoutH},
        {"never larger than laid out", {0, 0, 3840, 2160}, 1.0, layoutW, layoutH},
        // The limiting side lands on the work area exactly, the other is rounded down.
        {"one pixel short", {0, 0, 1160, 759}, 734.0 / 735, 1152, 734},
        {"1280 x 720", {0, 0, 1280, 720}, 695.0 / 735, 1091, 695},
        {"1366 x 768 less a 40-pixel taskbar", {0, 0, 1366, 728}, 703.0 / 735, 1103, 703},
        {"taskbar at the top", {0, 40, 1366, 768}, 703.0 / 735, 1103, 703},
        {"a monitor left of the primary one", {-1280, 0, 0, 720}, 695.0 / 735, 1091, 695},
        {"too narrow", {0, 0, 1000, 1000}, 994.0 / 1154, 994, 633},
        // Below the smallest scale the window no longer fits; it is not made unreadable.
        {"tiny", {0, 0, 200, 150}, minimumClientScale, 288, 183},
        {"smaller than the frame", {0, 0, 5, 20}, minimumClientScale, 288, 183},
        // No work area, no knowledge: the window as it always was.
        {"empty", {0, 0, 0, 0}, 1.0, layoutW, layoutH},
        {"upside down", {100, 100, 0, 0}, 1.0, layoutW, layoutH},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const clientFit fit = fitClientToWorkArea(layoutW, layoutH, frameW, frameH, r.work);
        EXPECT_DOUBLE_EQ(fit.factor, r.factor);
        EXPECT_EQ(fit.clientWidth, r.clientW);
        EXPECT_EQ(fit.clientHeight, r.clientH);
    }
}

TEST(fitClientToWorkArea, theScaledWindowAlwaysFitsAndFactorOneMeansItFitsUnscaled) {
    for (int32_t workW = 300; workW <= 2000; workW += 7) {
        for (int32_t workH = 200; workH <= 1200; workH += 5) {
            // The offset of 10 and 20 shows up any edge that is taken for a size.
            const pixelRect work{10, 20, 10 + workW, 20 + workH};
            const clientFit fit = fitClientToWorkArea(layoutW, layoutH, frameW, frameH, work);
            const bool fitsUnscaled = layoutW + frameW <= workW && layoutH + frameH <= workH;
            // Compared exactly, because 1.0 stands for an unscaled window; a factor just below it
            // would shrink one that fits.
            ASSERT_EQ(fit.factor == 1.0, fitsUnscaled) << workW << " x " << workH;
            ASSERT_LE(fit.factor, 1.0);
            ASSERT_GE(fit.factor, minimumClientScale);
            // At the smallest scale the window may stick out: a work height of 200 leaves 175 for
            // a client that stays 183 high. At 1.0 it need not reach either edge.
            if (fit.factor > minimumClientScale && fit.factor < 1.0) {
                ASSERT_LE(fit.clientWidth + frameW, workW) << workW << " x " << workH;
                ASSERT_LE(fit.clientHeight + frameH, workH) << workW << " x " << workH;
                // Filled as far as one factor allows: the limiting side reaches the edge.
                ASSERT_TRUE(fit.clientWidth + frameW == workW || fit.clientHeight + frameH == workH)
                    << workW << " x " << workH;
            }
            // The picture (layout times factor) is never cut by more than the rounding.
            ASSERT_LT(layoutW * fit.factor - fit.clientWidth, 1.0);
            ASSERT_LT(layoutH * fit.factor - fit.clientHeight, 1.0);
        }
    }
}

TEST(placeInWorkArea, keepsThePreferredCornerWhereTheWindowFitsElseMovesItInside) {
    struct row {
        const char* what;
        pixelRect work;
        int32_t outerW, outerH;
        int32_t x, y;
    };
    // x is 80 unless that passes right - outerW, but not less than left; y goes likewise from 40.
    // A width of 1200 gives 1200 - 1160 = 40. With a width of 200 and an outer width of 294 the
    // difference is -94, so the left edge wins and x is 0. An empty work area leaves 80 and 40 as
    // they are.
    const row rows[] = {
        {"fits where it always opened", {0, 0, 1920, 1040}, 1160, 760, 80, 40},
        {"fits exactly", {80, 40, 1240, 800}, 1160, 760, 80, 40},
        {"too far right", {0, 0, 1200, 900}, 1160, 760, 40, 40},
        {"scaled for 1280 x 720", {0, 0, 1280, 720}, 1097, 720, 80, 0},
        {"scaled for 1366 x 728", {0, 0, 1366, 728}, 1109, 728, 80, 0},
        {"taskbar at the top", {0, 40, 1366, 768}, 1109, 728, 80, 40},
        {"taskbar at the left", {100, 0, 1366, 768}, 1109, 728, 100, 40},
        {"larger than the work area", {0, 0, 200, 150}, 294, 208, 0, 0},
        {"a monitor left of the primary one", {-1280, 0, 0, 720}, 1097, 720, -1097, 0},
        {"empty work area", {0, 0, 0, 0}, 1160, 760, 80, 40},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const pixelPoint at = placeInWorkArea(r.work, 80, 40, r.outerW, r.outerH);
        EXPECT_EQ(at.x, r.x);
        EXPECT_EQ(at.y, r.y);
    }
}

TEST(layoutCoordinate, isThePointThePixelCentreShows) {
    struct row {
        int32_t client;
        double factor;
        int32_t layout;
    };
    // The result is (client + 0.5) / factor, rounded down: 16 at 0.5 gives 16.5 / 0.5 = 33, and 3
    // at 0.75 gives 4.67, cut to 4. Rounding towards zero instead would turn -1 at 1.0 into 0, a
    // point inside the client.
    const row rows[] = {
        {0, 1.0, 0},  {-1, 1.0, -1}, {32767, 1.0, 32767}, {-32768, 1.0, -32768},
        {0, 0.5, 1},  {16, 0.5, 33}, {17, 0.5, 35},       {-1, 0.5, -1},
        {3, 0.75, 4}, {0, 0.75, 0},  {149, 0.5, 299},     {150, 0.5, 301},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.client << " at " << r.factor);
        EXPECT_EQ(layoutCoordinate(r.client, r.factor), r.layout);
    }
    // For any factor: the layout pixel l that client pixel p maps to holds p's centre, that is
    // l * factor <= p + 1/2 < (l + 1) * factor (up to floating-point noise).
    for (double factor : {0.5, 695.0 / 735, 703.0 / 735, 0.3}) {
        SCOPED_TRACE(factor);
        // Negative pixels are swept too, since only there does rounding down differ from rounding
        // towards zero.
        for (int32_t p = -50; p < 1200; ++p) {
            const int32_t l = layoutCoordinate(p, factor);
            ASSERT_LE(l * factor, p + 0.5 + 1e-9) << p;
            ASSERT_GT((l + 1) * factor, p + 0.5 - 1e-9) << p;
        }
    }
}

// A design size of 1144 x 721 and a frame of 16 x 39 pixels at each scale.
TEST(displayScale, theClientAtEachScaleAndScreen) {
    struct row {
        const char* what;
        double scale;
        pixelRect work;
        double factor; // 0: the largest that fits, computed from the work area
        int32_t width, height;
    };
    // When the scale fits, the size is rounded to the nearest pixel: 721 * 1.5 = 1081.5 gives
    // 1082. When the work area limits, it is rounded down: 1120 - 39 = 1081 gives the factor 1081
    // / 721, and 1144 times that is 1715.2, cut to 1715.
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
        const double expected = r.factor != 0 ? r.factor
                                              : std::min(double(r.work.right - r.work.left - 16) / 1144,
                                                         double(r.work.bottom - r.work.top - 39) / 721);
        EXPECT_DOUBLE_EQ(fit.factor, expected);
        // The work area can lower the display scale but not raise it: a larger screen at 100 %
        // keeps 1144 x 721.
        EXPECT_LE(fit.factor, r.scale);
        EXPECT_EQ(fit.clientWidth, r.width);
        EXPECT_EQ(fit.clientHeight, r.height);
        if (r.work.right > r.work.left) {
            EXPECT_LE(fit.clientWidth + 16, r.work.right - r.work.left);
            EXPECT_LE(fit.clientHeight + 39, r.work.bottom - r.work.top);
        }
    }
}

// Equality is exact, so both functions have to arrive at the same double. The areas cover a
// limiting height, a full fit and a screen too small even for the smallest scale.
TEST(displayScale, atScaleOneTheFitIsTheUnscaledOne) {
    const pixelRect works[] = {{0, 0, 1366, 728}, {0, 0, 1280, 720}, {0, 0, 1400, 900}, {0, 0, 200, 100}};
    for (const pixelRect& work : works) {
        const clientFit plain = fitClientToWorkArea(1144, 721, 16, 39, work);
        const clientFit scaled = fitScaledClientToWorkArea(1144, 721, 1.0, 16, 39, work);
        EXPECT_EQ(plain.factor, scaled.factor);
        EXPECT_EQ(plain.clientWidth, scaled.clientWidth);
        EXPECT_EQ(plain.clientHeight, scaled.clientHeight);
    }
}

TEST(displayScale, ofTheDpi) {
    EXPECT_EQ(displayScaleOf(96), 1.0);
    EXPECT_EQ(displayScaleOf(120), 1.25);
    EXPECT_EQ(displayScaleOf(144), 1.5);
    EXPECT_EQ(displayScaleOf(192), 2.0);
    // A dpi of 0 counts as 96; dividing it would give a client without any size.
    EXPECT_EQ(displayScaleOf(0), 1.0);
}

TEST(windowSize, theDesignSizeAndThePlacedRectangle) {
    // The usual outer size 1160 x 760 less a frame of 16 x 39 at 96 dpi: the design size.
    const pixelSize design = clientSizeWithin({1160, 760}, {16, 39});
    EXPECT_EQ(design.W, 1144);
    EXPECT_EQ(design.H, 721);
    const pixelSize none = clientSizeWithin({1160, 760}, {0, 0});
    EXPECT_EQ(none.W, 1160);
    EXPECT_EQ(none.H, 760);

    // 728 - 760 is -32, so the top stays at 0, and rectAt adds the full size to that corner: the
    // bottom is 760, past the work area's 728, and is not cut.
    const pixelRect placed = rectAt(placeInWorkArea({0, 0, 1366, 728}, 80, 40, 1160, 760), {1160, 760});
    EXPECT_EQ(placed.left, 80);
    EXPECT_EQ(placed.top, 0);
    EXPECT_EQ(placed.right, 1240);
    EXPECT_EQ(placed.bottom, 760);
}
