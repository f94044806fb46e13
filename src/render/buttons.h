// Drawing the buttons of the button table (view/buttons.h).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "view/buttons.h"
#include "view/scan_view.h"

// Draws the buttons of a W x H picture for one moment of the check, with the hover look of
// look.hover and the focus ring around the focused button while it is shown and that button is
// enabled. Returns where it put them, in table order, for hit-testing.
std::vector<buttonRect> drawButtons(HDC dc, int32_t W, int32_t H, const scanView& view,
                                    const buttonLook& look);

// The keyboard focus ring: a cyan outline a few pixels outside the button rectangle.
void drawFocusRing(HDC dc, const pixelRect& button);

// One button. It shows the hover look only when it is enabled and hovered. Primary buttons have
// the gradient fill, flat ones a plain fill.
void drawButton(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, std::string_view label,
                bool hovered, bool enabled, bool primary);
