// The picture drawn smaller than laid out (paintScaled), for a window whose screen is too small:
// everything lands at its scaled place, including what GDI does not pass through the world
// transform (clipping regions, GDI+), and the device context is left as it was.
#include <gtest/gtest.h>

#include "render/buttons.h"
#include "render/logo.h"
#include "render/panels.h"
#include "render/primitives.h"
#include "render_fixture.h"

namespace {

constexpr colorRef paper = rgb(200, 200, 200);
constexpr colorRef background = rgb(3, 7, 20);
constexpr colorStop blackWhite[] = {{0, 0, 0}, {255, 255, 255}};

// Draws through a world transform that halves every coordinate, for one scope.
class halvedDrawing {
  public:
    explicit halvedDrawing(HDC dc) : dc_(dc) {
        SetGraphicsMode(dc, GM_ADVANCED);
        const XFORM half{0.5f, 0, 0, 0.5f, 0, 0};
        SetWorldTransform(dc, &half);
    }
    ~halvedDrawing() {
        ModifyWorldTransform(dc_, nullptr, MWT_IDENTITY);
        SetGraphicsMode(dc_, GM_COMPATIBLE);
    }
    halvedDrawing(const halvedDrawing&) = delete;
    halvedDrawing& operator=(const halvedDrawing&) = delete;

  private:
    HDC dc_;
};

bool isIdentity(const XFORM& x) {
    return x.eM11 == 1 && x.eM12 == 0 && x.eM21 == 0 && x.eM22 == 1 && x.eDx == 0 && x.eDy == 0;
}

} // namespace

TEST(scaledDrawing, aRoundedGradientIsClippedToItsScaledShape) {
    canvas picture(80, 50);
    picture.clear(paper);
    {
        halvedDrawing half(picture.dc());
        drawGradientRounded(picture.dc(), 20, 20, 100, 60, 8, blackWhite); // device 10, 10, 50, 30
    }
    // Unscaled, the clipping region would start at 20, 20 and cut off this part.
    EXPECT_NE(picture.pixel(12, 15), paper);
    EXPECT_NE(picture.pixel(48, 20), paper);
    EXPECT_EQ(picture.pixel(10, 10), paper); // the rounded corner
    EXPECT_TRUE(picture.untouchedOutside(10, 10, 51, 31, paper));
}

TEST(scaledDrawing, theLogoImageGoesToItsScaledSquareAndTheTransformStays) {
    ASSERT_EQ(initGDIPlusAndLogo(), "");
    ASSERT_NE(logo.logoImage, nullptr);
    canvas picture(80, 60);
    picture.clear(paper);
    {
        halvedDrawing half(picture.dc());
        drawPNG(picture.dc(), logo.logoImage, 26, 18, 66, 66); // device 13, 9, 46, 42
        XFORM after{};
        GetWorldTransform(picture.dc(), &after);
        EXPECT_FLOAT_EQ(after.eM11, 0.5f);
        EXPECT_FLOAT_EQ(after.eM22, 0.5f);
        EXPECT_EQ(GetGraphicsMode(picture.dc()), GM_ADVANCED);
    }
    shutdownGDIPlus();
    EXPECT_NE(picture.pixel(29, 25), paper);
    EXPECT_NE(picture.pixel(15, 25), paper);
    EXPECT_TRUE(picture.untouchedOutside(13, 9, 46, 42, paper));
}

TEST(scaledDrawing, theWholePictureIsDrawnAtItsScaleAndTheDeviceContextRestored) {
    const scopedScanState running(runningCheck(50, "Stage"));
    constexpr int32_t W = 1154, H = 735; // the layout
    canvas picture(640, 400);
    picture.clear(paper);
    const std::vector<buttonRect> painted = paintScaled(picture.dc(), {0.5, W, H});

    EXPECT_EQ(GetGraphicsMode(picture.dc()), GM_COMPATIBLE);
    XFORM after{};
    GetWorldTransform(picture.dc(), &after);
    EXPECT_TRUE(isIdentity(after));
    // Hit-testing stays in layout pixels: the rectangles are those of the layout.
    ASSERT_EQ(painted.size(), 3u);
    EXPECT_EQ(painted[2].place.right, W - 34);
    EXPECT_EQ(painted[2].place.bottom, H - 24);

    struct probe {
        const char* what;
        int32_t x, y; // device pixels: layout pixels halved
        colorRef colour;
    };
    const probe probes[] = {
        {"background", 3, 50, background},
        {"background, bottom right", W / 2 - 2, H / 2 - 2, background},
        {"below the top bar", 100, 3, background},
        {"close button fill", (W - 168) / 2, (H - 47) / 2, rgb(17, 26, 51)},
        {"progress track fill", (W - 200) / 2, 416 / 2, rgb(17, 26, 51)},
    };
    for (const probe& p : probes) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(colorText(picture.pixel(p.x, p.y)), colorText(p.colour));
    }
    EXPECT_NE(picture.pixel(100, 1), background); // the top bar
    // The progress bar (a clipped gradient) at half of 50 %, and the primary button's gradient.
    const colorRef bar = picture.pixel(60 / 2, 416 / 2);
    EXPECT_NE(bar, rgb(17, 26, 51));
    EXPECT_NE(bar, rgb(7, 16, 32));
    const colorRef scan = picture.pixel(40 / 2, (H - 47) / 2);
    EXPECT_NE(scan, background);
    EXPECT_NE(scan, rgb(17, 26, 51));
    // Nothing beyond the scaled picture.
    EXPECT_TRUE(picture.untouchedOutside(0, 0, W / 2 + 1, H / 2 + 1, paper));
}
