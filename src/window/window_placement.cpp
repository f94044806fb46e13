#include "window/window_placement.h"

#include "platform/system_library.h"
#include "view/screen_fit.h"
#include "window/window_state.h"

namespace {

const dpiFunctions& dpi() {
    dpiFunctions& api = mainWindowState.dpiApi;
    if (api.loadTried) return api;
    api.loadTried = true;
    api.user32 = loadSystemLibrary("user32.dll");
    api.shcore = loadSystemLibrary("shcore.dll");
    systemFunction(api.user32, "GetDpiForSystem", api.forSystem);
    systemFunction(api.user32, "AdjustWindowRectExForDpi", api.adjustForDpi);
    systemFunction(api.shcore, "GetDpiForMonitor", api.forMonitor);
    return api;
}

constexpr int monitorEffectiveDpi = 0; // MDT_EFFECTIVE_DPI

pixelRect rectOf(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

pixelSize sizeOf(const RECT& r) {
    return {r.right - r.left, r.bottom - r.top};
}

} // namespace

RECT workAreaAt(const RECT& place) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &info)) return {};
    return info.rcWork;
}

RECT outerRectOfClient(int32_t width, int32_t height, uint32_t dpiValue) {
    RECT outer{0, 0, width, height};
    const dpiFunctions& api = dpi();
    if (api.adjustForDpi == nullptr || !api.adjustForDpi(&outer, mainWindowStyle, FALSE, 0, dpiValue)) {
        outer = {0, 0, width, height};
        AdjustWindowRectEx(&outer, mainWindowStyle, FALSE, 0);
    }
    return outer;
}

uint32_t dpiOfMonitorAt(const RECT& place) {
    const dpiFunctions& api = dpi();
    UINT x = 0;
    UINT y = 0;
    if (api.forMonitor != nullptr &&
        SUCCEEDED(
            api.forMonitor(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), monitorEffectiveDpi, &x, &y)) &&
        x != 0)
        return x;
    if (api.forSystem != nullptr && api.forSystem() != 0) return api.forSystem();
    return 96;
}

void fitMainWindow(const RECT& workArea, uint32_t dpiValue, int32_t preferredX, int32_t preferredY,
                   RECT& outer, pictureScale& scale) {
    // The design size: the client area of the usual outer size with the frame of 96 dpi.
    const pixelSize design =
        clientSizeWithin(sizeOf(mainWindowUsualRect), sizeOf(outerRectOfClient(0, 0, 96)));
    // The frame (title bar and borders) at the monitor's DPI; it does not shrink with the picture.
    const pixelSize frame = sizeOf(outerRectOfClient(0, 0, dpiValue));
    const pixelRect work = rectOf(workArea);

    const clientFit fit =
        fitScaledClientToWorkArea(design.W, design.H, displayScaleOf(dpiValue), frame.W, frame.H, work);
    const pixelSize sized = sizeOf(outerRectOfClient(fit.clientWidth, fit.clientHeight, dpiValue));
    const pixelRect placed = rectAt(placeInWorkArea(work, preferredX, preferredY, sized.W, sized.H), sized);
    outer = {placed.left, placed.top, placed.right, placed.bottom};
    scale = {fit.factor, design.W, design.H};
}

void fitMainWindow(const RECT& workArea, RECT& outer, pictureScale& scale) {
    fitMainWindow(workArea, 96, mainWindowUsualRect.left, mainWindowUsualRect.top, outer, scale);
}

void handleDpiChanged(HWND window, uint32_t dpiValue, const RECT& suggested) {
    RECT outer{};
    pictureScale scale;
    fitMainWindow(workAreaAt(suggested), dpiValue, suggested.left, suggested.top, outer, scale);
    mainWindowState.scale = scale;
    mainWindowState.dpi = dpiValue;
    const pixelSize outerSize = sizeOf(outer);
    SetWindowPos(window, nullptr, outer.left, outer.top, outerSize.W, outerSize.H,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The picture fills exactly the client size it was fitted for. Where the frame the window
    // really has differs from the one Windows computed for that DPI (the window's DPI not yet
    // switched), the outer size follows the difference instead of leaving an unpainted strip.
    const pixelSize wanted = clientSizeWithin(outerSize, sizeOf(outerRectOfClient(0, 0, dpiValue)));
    RECT client{};
    if (GetClientRect(window, &client) && (client.right != wanted.W || client.bottom != wanted.H))
        SetWindowPos(window, nullptr, 0, 0, outerSize.W + wanted.W - client.right,
                     outerSize.H + wanted.H - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    invalidate(window);
}
