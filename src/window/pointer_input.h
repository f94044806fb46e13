// Hit-testing, hover tracking and clicks for the drawn buttons. Everything here runs on
// the window thread only; the button rectangles are those of the last paint.
#pragma once

#include <windows.h>

#include <cstdint>

#include "view/buttons.h"

// Whether a leave notification has been requested and not yet arrived.
struct pointerRecord {
    bool mouseTracking = false;
};

extern pointerRecord pointer;

// The button under a client point: the left and top edges belong to a button, the right and
// bottom edges do not. A button counts only while it is enabled.
buttonID hitTest(int32_t x, int32_t y);

// WM_LBUTTONDOWN: the press acts (start a check, save the report, close the window).
void handleClick(int32_t x, int32_t y);

// WM_MOUSEMOVE: follows the button under the pointer and asks for a leave notification.
void handleMouseMove(HWND window, int32_t x, int32_t y);

// WM_MOUSELEAVE: the pointer has left the client area; no button is hovered any more.
void handleMouseLeave(HWND window);

// WM_SETCURSOR: the hand over a hovered button. Returns false when the default handling should
// set the cursor (the class's arrow).
bool setButtonCursor();
