/*
 * Checks the drawing primitives pixel by pixel. Each canvas test paints into its own bitmap filled
 * with one known colour, reads single pixels back and, in most cases, also scans for changes
 * outside the target rectangle. Others look at what a call leaves in the device context: selected
 * objects, clipping region, background mode and text colour. Rectangles are half-open, so right
 * and bottom name the first column and row not painted. The text and font tests use the shared
 * fonts, which the fixture's global environment creates before the first test runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/fonts.h"
#include "render/primitives.h"
#include "render_fixture.h"

namespace {

// The scans see a change only as a difference from this colour, so a test must paint with other
// colours. Black, the first gradient stop, differs from it and counts as painted.
constexpr colorRef paper = rgb(1, 2, 3); // what an untouched pixel holds
constexpr colorStop blackWhite[] = {{0, 0, 0}, {255, 255, 255}};

// Painting into a small canvas whose every pixel starts as paper.
class primitives : public ::testing::Test {
  protected:
    primitives() : canvas_(40, 30) { canvas_.clear(paper); }
    HDC dc() const { return canvas_.dc(); }
    // There is no bounds check: x must stay below 40 and y below 30. at(40, 0) would read index
    // 40, which is pixel (0, 1).
    std::string at(int32_t x, int32_t y) const { return colorText(canvas_.pixel(x, y)); }
    canvas canvas_;
};

TEST_F(primitives, fillRectExcludesRightAndBottomEdges) {
    fillRect(dc(), 10, 5, 20, 15, rgb(200, 0, 0));
    EXPECT_EQ(at(10, 5), colorText(rgb(200, 0, 0)));
    EXPECT_EQ(at(19, 14), colorText(rgb(200, 0, 0)));
    EXPECT_TRUE(canvas_.untouchedOutside(10, 5, 20, 15, paper));
}

TEST_F(primitives, gradientColumnsOverThreePixels) {
    drawGradientRect(dc(), 10, 5, 13, 8, gradientLeftToRight, blackWhite);
    for (int32_t y = 5; y < 8; ++y) {
        EXPECT_EQ(at(10, y), colorText(rgb(0, 0, 0)));
        // The stops sit on the first and last pixel, so the middle one is halfway: 255 / 2 =
        // 127.5, cut to 127.
        EXPECT_EQ(at(11, y), colorText(rgb(127, 127, 127)));
        EXPECT_EQ(at(12, y), colorText(rgb(255, 255, 255)));
    }
    EXPECT_TRUE(canvas_.untouchedOutside(10, 5, 13, 8, paper));
}

TEST_F(primitives, gradientRowsForAnyOtherDirection) {
    drawGradientRect(dc(), 4, 10, 9, 13, 7, blackWhite);
    for (int32_t x = 4; x < 9; ++x) {
        EXPECT_EQ(at(x, 10), colorText(rgb(0, 0, 0)));
        EXPECT_EQ(at(x, 11), colorText(rgb(127, 127, 127)));
        EXPECT_EQ(at(x, 12), colorText(rgb(255, 255, 255)));
    }
    EXPECT_TRUE(canvas_.untouchedOutside(4, 10, 9, 13, paper));
}

TEST_F(primitives, degenerateGradients) {
    const colorStop flat[] = {{9, 99, 199}};
    const colorStop equal[] = {{5, 6, 7}, {5, 6, 7}, {5, 6, 7}};
    const std::vector<colorStop> none;

    // Zero and negative width, and an empty stop list, draw nothing.
    drawGradientRect(dc(), 10, 5, 10, 15, gradientLeftToRight, blackWhite);
    drawGradientRect(dc(), 10, 5, 8, 15, gradientLeftToRight, blackWhite);
    // Top equals bottom here, so the height is zero while the width is not.
    drawGradientRect(dc(), 10, 5, 20, 5, gradientTopToBottom, blackWhite);
    drawGradientRect(dc(), 10, 5, 20, 15, gradientLeftToRight, none);
    // No pixel lies inside an empty rectangle, so this scans the whole canvas. It has to come
    // before the calls below, which do paint.
    EXPECT_TRUE(canvas_.untouchedOutside(0, 0, 0, 0, paper));

    // One pixel wide: the first stop only.
    drawGradientRect(dc(), 2, 2, 3, 6, gradientLeftToRight, blackWhite);
    EXPECT_EQ(at(2, 2), colorText(rgb(0, 0, 0)));
    EXPECT_EQ(at(2, 5), colorText(rgb(0, 0, 0)));

    // A single stop, or equal stops, fill flat.
    drawGradientRect(dc(), 10, 20, 30, 22, gradientLeftToRight, flat);
    drawGradientRect(dc(), 10, 24, 30, 26, gradientLeftToRight, equal);
    for (int32_t x = 10; x < 30; ++x) {
        EXPECT_EQ(at(x, 21), colorText(rgb(9, 99, 199)));
        EXPECT_EQ(at(x, 25), colorText(rgb(5, 6, 7)));
    }
}

TEST_F(primitives, roundedRectangleCorners) {
    // Radius 0: square corners, the outline at the very corner.
    fillRounded(dc(), 2, 2, 12, 12, 0, rgb(0, 90, 0), rgb(90, 0, 0), 1);
    EXPECT_EQ(at(2, 2), colorText(rgb(90, 0, 0)));
    // Right and bottom are excluded here as well: the outline's last pixel is 11, not 12.
    EXPECT_EQ(at(11, 11), colorText(rgb(90, 0, 0)));
    EXPECT_EQ(at(6, 6), colorText(rgb(0, 90, 0)));

    // Radius of half the side: a circle, the corners stay untouched.
    fillRounded(dc(), 20, 2, 40, 22, 10, rgb(0, 90, 0), rgb(90, 0, 0), 1);
    EXPECT_EQ(at(20, 2), colorText(paper));
    EXPECT_EQ(at(39, 21), colorText(paper));
    EXPECT_EQ(at(30, 12), colorText(rgb(0, 90, 0)));
    EXPECT_EQ(at(30, 2), colorText(rgb(90, 0, 0)));
}

TEST_F(primitives, roundBorderLeavesTheInside) {
    drawRoundBorder(dc(), 2, 2, 30, 20, 4, rgb(90, 0, 0), 1);
    EXPECT_EQ(at(15, 2), colorText(rgb(90, 0, 0)));
    EXPECT_EQ(at(2, 10), colorText(rgb(90, 0, 0)));
    // The inside, away from the corners where the outline curves in.
    EXPECT_EQ(canvas_.changedInside(3, 7, 29, 15, paper), 0);
    EXPECT_EQ(canvas_.changedInside(7, 3, 25, 19, paper), 0);
}

TEST_F(primitives, roundedGradientIsClippedAndRemovesTheClip) {
    // A clipping region set before the call is removed, not restored.
    HRGN earlier = CreateRectRgn(0, 0, 35, 28);
    // GDI selects a copy of the region, so the handle can be deleted at once. The region encloses
    // the whole target rectangle and so does not affect the pixels checked below.
    SelectClipRgn(dc(), earlier);
    DeleteObject(earlier);

    drawGradientRounded(dc(), 5, 5, 25, 25, 8, blackWhite);
    EXPECT_EQ(at(5, 5), colorText(paper)); // cut off by the rounded corner
    EXPECT_EQ(at(24, 24), colorText(paper));
    // Row 15 is halfway down, clear of the rounded corners, so the outermost columns show the pure
    // end stops.
    EXPECT_EQ(at(5, 15), colorText(rgb(0, 0, 0)));
    EXPECT_EQ(at(24, 15), colorText(rgb(255, 255, 255)));
    EXPECT_TRUE(canvas_.untouchedOutside(5, 5, 25, 25, paper));

    // GetClipRgn needs an existing region to copy into; it returns 0 when none is selected, 1 when
    // there is one and -1 on error.
    HRGN probe = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(GetClipRgn(dc(), probe), 0) << "a clipping region is still selected";
    DeleteObject(probe);
}

TEST_F(primitives, everyPrimitiveRestoresTheSelectedObjects) {
    // A pen or brush still selected into a device context cannot be deleted, so a primitive that
    // left its own selected would leak it.
    HGDIOBJ brush = GetCurrentObject(dc(), OBJ_BRUSH);
    HGDIOBJ pen = GetCurrentObject(dc(), OBJ_PEN);
    HGDIOBJ font = GetCurrentObject(dc(), OBJ_FONT);
    fillRect(dc(), 1, 1, 5, 5, rgb(1, 1, 1));
    fillRounded(dc(), 1, 1, 20, 20, 4, rgb(1, 1, 1), rgb(2, 2, 2), 2);
    drawRoundBorder(dc(), 1, 1, 20, 20, 4, rgb(2, 2, 2), 1);
    drawGradientRect(dc(), 1, 1, 20, 20, gradientLeftToRight, blackWhite);
    drawGradientRounded(dc(), 1, 1, 20, 20, 4, blackWhite);
    drawText(dc(), "Text", 0, 0, 40, 30, fonts.fontBody, rgb(255, 255, 255), textLineLeft);
    EXPECT_EQ(GetCurrentObject(dc(), OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(dc(), OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc(), OBJ_FONT), font);
}

TEST_F(primitives, emptyTextTouchesNothing) {
    SetBkMode(dc(), OPAQUE);
    // Neither a new device context's black nor the white passed below, so a changed text colour
    // would show.
    SetTextColor(dc(), rgb(4, 5, 6));
    HGDIOBJ font = GetCurrentObject(dc(), OBJ_FONT);
    drawText(dc(), "", 0, 0, 40, 30, fonts.fontBody, rgb(255, 255, 255), textLineLeft);
    EXPECT_EQ(GetBkMode(dc()), OPAQUE);
    EXPECT_EQ(GetTextColor(dc()), rgb(4, 5, 6));
    EXPECT_EQ(GetCurrentObject(dc(), OBJ_FONT), font);
    EXPECT_TRUE(canvas_.untouchedOutside(0, 0, 0, 0, paper));
}

TEST_F(primitives, textIsTransparentAndStaysInItsRectangle) {
    drawText(dc(), "A long line that cannot fit", 5, 5, 30, 25, fonts.fontBody, rgb(255, 255, 255),
             textLineLeft);
    // Unlike the font, the background mode and text colour are not put back after a draw.
    EXPECT_EQ(GetBkMode(dc()), TRANSPARENT);
    EXPECT_EQ(GetTextColor(dc()), rgb(255, 255, 255));
    // Without this, a call that drew nothing would pass the next check.
    EXPECT_GT(canvas_.changedInside(5, 5, 30, 25, paper), 0);
    EXPECT_TRUE(canvas_.untouchedOutside(5, 5, 30, 25, paper));
}

TEST(fonts, everyFontOfTheSetExists) {
    for (HFONT font : {fonts.fontBrand, fonts.fontHeadline, fonts.fontLabel, fonts.fontValue, fonts.fontBody,
                       fonts.fontSmall, fonts.fontButton}) {
        // GetObjectType returns 0 for an invalid handle, so a font that failed to be created is
        // caught here.
        EXPECT_EQ(GetObjectType(font), DWORD(OBJ_FONT));
    }
    LOGFONTW brand{};
    ASSERT_NE(GetObjectW(fonts.fontBrand, sizeof(brand), &brand), 0);
    EXPECT_EQ(brand.lfHeight, -21);
    EXPECT_EQ(brand.lfWeight, 900);
    EXPECT_EQ(brand.lfQuality, CLEARTYPE_QUALITY);
    // This is the name requested at creation. GDI picks a substitute only when the font is
    // selected, so the check passes even where the typeface is not installed.
    EXPECT_EQ(std::wstring(brand.lfFaceName), L"Segoe UI");
}

} // namespace
