// The window's accessible children (view/accessible_children.h) for one moment of the check,
// the buttons where the last paint put them, and the same children in Windows' terms.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "view/accessible_children.h"

// The children for a W x H picture: the scan state read once, the buttons where the last paint
// put them (buttonRects), or where a W x H picture puts them before the first paint.
std::vector<accessibleChild> accessibleChildrenNow(int32_t W, int32_t H);

// The same for the window's picture as it is laid out now.
std::vector<accessibleChild> accessibleChildrenOf(HWND window);

// A child in Windows' terms: an MSAA role and its place as a RECT.
struct accessibleItem {
    long role = 0; // an MSAA role (ROLE_SYSTEM_...)
    std::string name;
    std::string value;
    buttonID button = 0;
    bool available = true;
    RECT R{}; // where it is drawn, in picture coordinates
};

// accessibleChildrenNow in Windows' terms, children 1 to n in reading order.
std::vector<accessibleItem> accessibleItems(int32_t W, int32_t H);

// The child id (1-based) of a button among items; CHILDID_SELF (0) for none.
long childOfButton(const std::vector<accessibleItem>& items, buttonID id);
