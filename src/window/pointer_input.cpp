/*
 * Keeps the hovered button and use row in the shared window state and sends clicks through the
 * same outcome step as keys. Moves write the hover, the cursor choice reads it, and leaving clears
 * it.
 */
#include "window/pointer_input.h"

#include "view/input.h"
#include "view/panel_content.h"
#include "window/keyboard_focus.h"
#include "window/picture_geometry.h"
#include "window/window_state.h"

buttonID hitTest(int32_t x, int32_t y) {
    return buttonAt(mainWindowState.painted, {x, y}, readScanView());
}

void handleClick(int32_t x, int32_t y) {
    const scanView view = readScanView();
    // The outcome is applied with the same view it was decided on, so both steps see one scan
    // state.
    applyInputOutcome(mainWindowHwnd(),
                      pointerOutcome({x, y}, mainWindowState.painted, mainWindowState.focus, view), view);
}

void handleMouseMove(HWND window, int32_t x, int32_t y) {
    const scanView view = readScanView();
    const buttonID under = buttonAt(mainWindowState.painted, {x, y}, view);
    // The row under the pointer chooses the detail beside the rows.
    const size_t row = useRowAt(view, pictureSizeOf(window).W, {x, y});
    // Mouse moves arrive in quick succession; repainting only on a change keeps them cheap.
    if (under != mainWindowState.hover || row != mainWindowState.hoverRow) {
        mainWindowState.hover = under;
        mainWindowState.hoverRow = row;
        invalidate(window);
    }
    // A leave request is used up once WM_MOUSELEAVE arrives. handleMouseLeave clears this flag, so
    // the next move asks again.
    if (!mainWindowState.mouseTracking) {
        TRACKMOUSEEVENT request{};
        request.cbSize = sizeof(TRACKMOUSEEVENT);
        request.dwFlags = TME_LEAVE;
        request.hwndTrack = window;
        request.dwHoverTime = 0;
        // Whatever it returns: a failed request would only be repeated on every move.
        TrackMouseEvent(&request);
        mainWindowState.mouseTracking = true;
    }
}

void handleMouseLeave(HWND window) {
    mainWindowState.mouseTracking = false;
    if (mainWindowState.hover != 0 || mainWindowState.hoverRow != 0) {
        mainWindowState.hover = 0;
        mainWindowState.hoverRow = 0;
        invalidate(window);
    }
}

bool setButtonCursor() {
    if (mainWindowState.hover == 0) return false;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
}
