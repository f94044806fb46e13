#include "render/buttons.h"
#include "render/palette.h"
#include "render/panels.h"
#include "render/primitives.h"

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

void paintWindow(HWND window) {
    paintScope paint(window);
    RECT client{};
    GetClientRect(window, &client);
    paintClient(paint.dc(), client.right, client.bottom);
}

void paintClient(HDC dc, int32_t W, int32_t H) {
    fillRect(dc, 0, 0, W, H, colorWindowBackground);
    drawBackgroundGlow(dc, W, H);
    drawGradientRect(dc, 0, 0, W, 4, gradientLeftToRight, gradientTopBar);
    drawHeader(dc, W);
    drawCards(dc, W);
    drawProgress(dc, W);
    drawSummary(dc, W, H);
    drawButtons(dc, W, H);
}

void drawBackgroundGlow(HDC dc, int32_t W, int32_t H) {
    fillRounded(dc, 18, 104, W - 18, H - 90, 24, colorOuterPanelFill, colorOuterPanelOutline, 1);
    fillRounded(dc, 20, 106, W - 20, H - 92, 22, colorInnerPanel, colorInnerPanel, 1);
}
