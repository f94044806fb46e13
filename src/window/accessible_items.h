// What the window's accessible object tells assistive technologies: its children, with the
// texts the panels draw, taken from one copy of the scan state.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/buttons.h"

struct accessibleItem {
    long role = 0; // an MSAA role (ROLE_SYSTEM_...)
    std::string name;
    std::string value;     // empty for the buttons
    buttonID button = 0;   // the button this item is, 0 for a panel
    bool available = true; // false for a disabled button
    RECT R{};              // where it is drawn, in picture coordinates
};

// Children 1 to 11 in reading order: the six cards (static texts named by their label, valued
// by their value and detail), the progress panel (a progress bar named by its status line,
// valued by the shown percentage), the overall result (a static text named by its caption,
// valued by title, badge and text), then the scan, save and close push buttons named by their
// labels. Buttons sit where the last paint put them (buttonRects), or where a W x H picture
// puts them before the first paint.
std::vector<accessibleItem> accessibleItems(int32_t W, int32_t H);

// The child id (1-based) of a button among items; CHILDID_SELF (0) for none.
long childOfButton(const std::vector<accessibleItem>& items, buttonID id);

// The name of the buttons' default action, in the window's language.
std::string defaultActionText();
