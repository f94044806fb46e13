#include "window/pointer_input.h"

#include "check/scan_state.h"
#include "render/buttons.h"
#include "window/button_actions.h"
#include "window/keyboard_focus.h"

pointerRecord pointer;

namespace {

bool contains(const RECT& r, int32_t x, int32_t y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

} // namespace

buttonID hitTest(int32_t x, int32_t y) {
    for (const buttonRect& entry : buttonRects) {
        if (!contains(entry.R, x, y)) continue;
        return buttonEnabled(entry.ID, readScanView()) ? entry.ID : buttonID(0);
    }
    return 0;
}

void handleClick(int32_t x, int32_t y) {
    const buttonID id = hitTest(x, y);
    // A clicked button takes the keyboard focus, as a Windows button does; the ring shows it
    // only once the keyboard has been used.
    if (id != 0) focusButton(reinterpret_cast<HWND>(mainWindow), id);
    pressButton(id);
}

void handleMouseMove(HWND window, int32_t x, int32_t y) {
    const buttonID under = hitTest(x, y);
    if (under != hoverButton) {
        hoverButton = under;
        invalidate(reinterpret_cast<windowHandle>(window));
    }
    if (!pointer.mouseTracking) {
        TRACKMOUSEEVENT request{};
        request.cbSize = sizeof(TRACKMOUSEEVENT);
        request.dwFlags = TME_LEAVE;
        request.hwndTrack = window;
        request.dwHoverTime = 0;
        // Whatever it returns: a failed request would only be repeated on every move.
        TrackMouseEvent(&request);
        pointer.mouseTracking = true;
    }
}

void handleMouseLeave(HWND window) {
    pointer.mouseTracking = false;
    if (hoverButton != 0) {
        hoverButton = 0;
        invalidate(reinterpret_cast<windowHandle>(window));
    }
}

bool setButtonCursor() {
    if (hoverButton == 0) return false;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
}
