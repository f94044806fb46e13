#include "window/window_placement.h"

#include "check/scan_state.h"
#include "platform/system_library.h"
#include "view/screen_fit.h"
#include "window/window_state.h"

namespace {

// The DPI functions of Windows 10 (1607 and later), loaded at run time so that the program still
// starts, at 96 dpi, where they are missing.
struct dpiFunctions {
    bool loadTried = false;
    void* user32 = nullptr; // stays loaded: the window uses it for its whole life anyway
    void* shcore = nullptr;
    decltype(&GetDpiForSystem) forSystem = nullptr;
    decltype(&AdjustWindowRectExForDpi) adjustForDpi = nullptr;
    // shcore's GetDpiForMonitor, declared in a header that MinGW's windows.h does not pull in.
    HRESULT(WINAPI* forMonitor)(HMONITOR monitor, int type, UINT* dpiX, UINT* dpiY) = nullptr;
};

dpiFunctions dpiApi;

const dpiFunctions& dpi() {
    if (dpiApi.loadTried) return dpiApi;
    dpiApi.loadTried = true;
    dpiApi.user32 = loadSystemLibrary("user32.dll");
    dpiApi.shcore = loadSystemLibrary("shcore.dll");
    systemFunction(dpiApi.user32, "GetDpiForSystem", dpiApi.forSystem);
    systemFunction(dpiApi.user32, "AdjustWindowRectExForDpi", dpiApi.adjustForDpi);
    systemFunction(dpiApi.shcore, "GetDpiForMonitor", dpiApi.forMonitor);
    return dpiApi;
}

constexpr int monitorEffectiveDpi = 0; // MDT_EFFECTIVE_DPI

screenRect screenRectOf(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// The work area of the monitor that holds most of a rectangle; an empty rectangle when Windows
// cannot tell.
RECT workAreaAt(const RECT& place) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &info)) return {};
    return info.rcWork;
}

} // namespace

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
    const RECT usual = mainWindowUsualRect;
    // The design size: the client area of the usual outer size with the frame of 96 dpi.
    const RECT designFrame = outerRectOfClient(0, 0, 96);
    const int32_t layoutW = usual.right - usual.left - (designFrame.right - designFrame.left);
    const int32_t layoutH = usual.bottom - usual.top - (designFrame.bottom - designFrame.top);
    // The frame (title bar and borders) at the monitor's DPI; it does not shrink with the picture.
    const RECT frame = outerRectOfClient(0, 0, dpiValue);
    const int32_t frameW = frame.right - frame.left;
    const int32_t frameH = frame.bottom - frame.top;
    const screenRect work = screenRectOf(workArea);

    const clientFit fit =
        fitScaledClientToWorkArea(layoutW, layoutH, displayScaleOf(dpiValue), frameW, frameH, work);
    const RECT sized = outerRectOfClient(fit.clientWidth, fit.clientHeight, dpiValue);
    const int32_t outerW = sized.right - sized.left;
    const int32_t outerH = sized.bottom - sized.top;
    const windowPosition at = placeInWorkArea(work, preferredX, preferredY, outerW, outerH);
    outer = {at.x, at.y, at.x + outerW, at.y + outerH};
    scale = {fit.factor, layoutW, layoutH};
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
    const int32_t outerW = outer.right - outer.left;
    const int32_t outerH = outer.bottom - outer.top;
    SetWindowPos(window, nullptr, outer.left, outer.top, outerW, outerH, SWP_NOZORDER | SWP_NOACTIVATE);
    // The picture fills exactly the client size it was fitted for. Where the frame the window
    // really has differs from the one Windows computed for that DPI (the window's DPI not yet
    // switched), the outer size follows the difference instead of leaving an unpainted strip.
    const RECT frame = outerRectOfClient(0, 0, dpiValue);
    const int32_t clientW = outerW - (frame.right - frame.left);
    const int32_t clientH = outerH - (frame.bottom - frame.top);
    RECT client{};
    if (GetClientRect(window, &client) && (client.right != clientW || client.bottom != clientH))
        SetWindowPos(window, nullptr, 0, 0, outerW + clientW - client.right, outerH + clientH - client.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    invalidate(reinterpret_cast<windowHandle>(window));
}
