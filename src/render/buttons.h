// Drawing the buttons of the button table (view/buttons.h), and the rectangles the last paint
// put them at, for hit-testing. All of it is touched only on the window's thread, so none of it
// needs a lock.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "view/buttons.h"

struct buttonRect {
    buttonID ID = 0;
    RECT R{}; // client pixels; Right and Bottom exclusive
};

// Published by every paint, in table order. Empty until the first paint.
extern std::vector<buttonRect> buttonRects;

// The rectangles of the buttons, in table order, in a W x H client area.
std::vector<buttonRect> buttonLayout(int32_t W, int32_t H);

// Publishes buttonRects for a W x H client area, then draws the buttons for the scan state as it
// is now, and the focus ring around the focused button while it is shown and that button is
// enabled.
void drawButtons(HDC dc, int32_t W, int32_t H);

// The keyboard focus ring: a cyan outline a few pixels outside the button rectangle.
void drawFocusRing(HDC dc, const RECT& button);

// One button. It shows the hover look only when it is enabled and hoverButton is its id.
// Primary buttons have the gradient fill, flat ones a plain fill.
void drawButton(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, std::string_view label,
                buttonID id, bool enabled, bool primary);
