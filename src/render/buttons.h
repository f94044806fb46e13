// The three drawn buttons: their identities, the rectangles the last paint put them at (for
// hit-testing) and the one under the pointer (for the hover look). All of it is touched only on
// the window's thread, so none of it needs a lock.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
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

// The button with the keyboard focus (0 for none) and whether the ring that marks it is shown:
// only once the keyboard has been used, so a window worked with the pointer alone looks as it
// always did. Written only by the keyboard handling.
struct keyboardFocusRecord {
    buttonID button = 0;
    bool ringShown = false;
};
extern keyboardFocusRecord keyboardFocus;

// The rectangles of scan, save and close, in this order, in a W x H client area.
std::vector<buttonRect> buttonLayout(int32_t W, int32_t H);

// What a button shows: its label and whether it can be pressed.
struct buttonFace {
    std::string label;
    bool enabled = false;
};
// Scan, save and close, in this order: the scan label follows the check (and the scan button
// stays enabled during one); save is enabled only while a report exists.
std::array<buttonFace, 3> buttonFacesFor(bool scanning, bool hasReport);
// The same for the scan state as it is now (read under its read lock).
std::array<buttonFace, 3> buttonFacesNow();

// Publishes buttonRects for a W x H client area, then draws the three buttons from scanState,
// and the focus ring around the focused button while it is shown and that button is enabled.
void drawButtons(HDC dc, int32_t W, int32_t H);

// The keyboard focus ring: a cyan outline a few pixels outside the button rectangle.
void drawFocusRing(HDC dc, const RECT& button);

// One button. It shows the hover look only when it is enabled and hoverButton is its id.
// Primary buttons have the gradient fill, flat ones a plain fill.
void drawButton(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, std::string_view label,
                buttonID id, bool enabled, bool primary);
