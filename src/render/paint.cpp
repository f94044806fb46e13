#include "render/buttons.h"
#include "render/panels.h"
#include "render/primitives.h"
#include "view/palette.h"

namespace {

// EndPaint must follow BeginPaint on every way out, or the window stays invalid and Windows
// keeps sending WM_PAINT.
class paintScope {
  public:
    explicit paintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~paintScope() { EndPaint(window_, &paint_); }
    paintScope(const paintScope&) = delete;
    paintScope& operator=(const paintScope&) = delete;
    HDC dc() const { return dc_; }

  private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

} // namespace

std::vector<buttonRect> paintWindow(HWND window, const pictureScale& scale, const buttonLook& look) {
    paintScope paint(window);
    if (scale.factor == 1.0) {
        RECT client{};
        GetClientRect(window, &client);
        return paintClient(paint.dc(), client.right, client.bottom, look);
    }
    return paintScaled(paint.dc(), scale, look);
}

// The scale is applied while drawing, not by stretching a finished picture: there is no off-screen
// picture to stretch (every paint draws straight onto the window), and GDI then renders text from
// the fonts at the final size, crisp, where stretching a bitmap would blur it or drop or double
// pixel columns. The two things GDI does not pass through the world transform, clipping regions and
// GDI+ drawing, map their coordinates themselves (drawGradientRounded, drawPNG).
std::vector<buttonRect> paintScaled(HDC dc, const pictureScale& scale, const buttonLook& look) {
    if (scale.factor == 1.0) return paintClient(dc, scale.W, scale.H, look);
    const int previousMode = SetGraphicsMode(dc, GM_ADVANCED);
    XFORM previous{};
    GetWorldTransform(dc, &previous);
    const auto f = static_cast<FLOAT>(scale.factor);
    const XFORM shrink{f, 0, 0, f, 0, 0};
    SetWorldTransform(dc, &shrink);
    std::vector<buttonRect> placed = paintClient(dc, scale.W, scale.H, look);
    // In this order: GDI leaves the advanced mode only with the identity transform in place.
    SetWorldTransform(dc, &previous);
    SetGraphicsMode(dc, previousMode);
    return placed;
}

std::vector<buttonRect> paintClient(HDC dc, int32_t W, int32_t H, const buttonLook& look) {
    const scanView view = readScanView();
    fillRect(dc, 0, 0, W, H, colorWindowBackground);
    drawBackgroundGlow(dc, W, H);
    drawGradientRect(dc, 0, 0, W, 4, gradientLeftToRight, gradientTopBar);
    drawHeader(dc, W);
    drawCards(dc, W, view);
    drawProgress(dc, W, view);
    drawSummary(dc, W, H, view, look);
    return drawButtons(dc, W, H, view, look);
}

void drawBackgroundGlow(HDC dc, int32_t W, int32_t H) {
    fillRounded(dc, 18, 104, W - 18, H - 90, 24, colorOuterPanelFill, colorOuterPanelOutline, 1);
    fillRounded(dc, 20, 106, W - 20, H - 92, 22, colorInnerPanel, colorInnerPanel, 1);
}
