// The three drawn buttons: their identities, the rectangles the last paint put them at (for
// hit-testing) and the one under the pointer (for the hover look). All of it is touched only on
// the window's thread, so none of it needs a lock.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>
#include <vector>

using buttonID = int64_t;                  // 0 for none
inline constexpr buttonID buttonScan = 1;  // start a hardware check
inline constexpr buttonID buttonSave = 2;  // save the report
inline constexpr buttonID buttonClose = 3; // close the window

struct buttonRect {
    buttonID ID = 0;
    RECT R{}; // client pixels; Right and Bottom exclusive
};

// Published by every paint: scan, save, close, in this order. Empty until the first paint.
extern std::vector<buttonRect> buttonRects;
// The button under the pointer, 0 for none; written only by the pointer handling.
extern buttonID hoverButton;

// Publishes buttonRects for a W x H client area, then draws the three buttons from scanState.
void drawButtons(HDC dc, int32_t W, int32_t H);

// One button. It shows the hover look only when it is enabled and hoverButton is its id.
// Primary buttons have the gradient fill, flat ones a plain fill.
void drawButton(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, std::string_view label,
                buttonID id, bool enabled, bool primary);
