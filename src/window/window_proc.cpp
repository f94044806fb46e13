#include "window/window_proc.h"

#include "check/scan_state.h"
#include "render/panels.h"
#include "window/accessible_events.h"
#include "window/accessible_window.h"
#include "window/button_actions.h"
#include "window/keyboard_focus.h"
#include "window/pointer_input.h"
#include "window/scan_control.h"
#include "window/system_menu.h"
#include "window/window_placement.h"
#include "window/window_state.h"

static_assert(appMessageBase == WM_APP);

pixelPoint pointFromLParam(LPARAM lParam) {
    const auto bits = static_cast<uint64_t>(lParam);
    return {static_cast<int16_t>(bits & 0xFFFF), static_cast<int16_t>((bits >> 16) & 0xFFFF)};
}

namespace {

// A pointer position in the layout's pixels, which the buttons are hit-tested in: the client
// position divided by the picture's scale (the same position at factor 1).
pixelPoint layoutPointFromLParam(LPARAM lParam) {
    const pixelPoint p = pointFromLParam(lParam);
    const pixelPoint at = clientToPicture(p.x, p.y, clientScale());
    return {at.x, at.y};
}

} // namespace

LRESULT CALLBACK wndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
        // Closing only ends the message loop; the shut-down after it ends the process, and the
        // window goes with it. A check that still runs is abandoned.
        PostQuitMessage(0);
        return 0;
    case WM_PAINT:
        mainWindowState.painted =
            paintWindow(window, mainWindowState.scale,
                        {mainWindowState.hover, mainWindowState.focus, mainWindowState.hoverRow});
        return 0;
    case WM_SETCURSOR:
        if (setButtonCursor()) return 1;
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_TIMER:
        handleProgressTimer(window);
        return 0;
    case WM_MOUSEMOVE: {
        const pixelPoint p = layoutPointFromLParam(lParam);
        handleMouseMove(window, p.x, p.y);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        const pixelPoint p = layoutPointFromLParam(lParam);
        handleClick(p.x, p.y);
        return 0;
    }
    case WM_MOUSELEAVE:
        handleMouseLeave(window);
        return 0;
    case WM_KEYDOWN:
        if (handleKeyDown(window, keyInputOf(wParam))) return 0;
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_INITMENUPOPUP:
        if (HIWORD(lParam))
            updateCommandMenuEntries(reinterpret_cast<HMENU>(wParam), readScanView()); // the system menu
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
        if (runMenuCommand(wParam, readScanView())) return 0;
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_GETOBJECT: {
        LRESULT answer = 0;
        if (answerGetObject(window, wParam, lParam, answer)) return answer;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    case WM_DPICHANGED:
        // The new DPI is in the low word of wParam (the same in the high word).
        handleDpiChanged(window, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case wmPressButton:
        pressButton(buttonID(wParam));
        return 0;
    case wmScanProgress:
        invalidate(window);
        announceAccessibleChanges(window);
        return 0;
    case wmScanDone:
        handleScanDone(window);
        announceAccessibleChanges(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
