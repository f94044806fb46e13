// The pointer on the window thread: hover tracking and clicks for the drawn buttons, decided in
// view/input.h against the rectangles of the last paint.
#pragma once

#include <windows.h>

#include <cstdint>

#include "view/buttons.h"

// The button under a picture point (view/input.h's buttonAt for the scan state now).
buttonID hitTest(int32_t x, int32_t y);

// WM_LBUTTONDOWN at a picture point: the scan state read once, pointerOutcome applied.
void handleClick(int32_t x, int32_t y);

// WM_MOUSEMOVE: follows the button and the use row under the pointer and asks for a leave
// notification.
void handleMouseMove(HWND window, int32_t x, int32_t y);

// WM_MOUSELEAVE: the pointer has left the client area; no button or row is hovered any more.
void handleMouseLeave(HWND window);

// WM_SETCURSOR: the hand over a hovered button. Returns false when the default handling should
// set the cursor (the class's arrow).
bool setButtonCursor();
