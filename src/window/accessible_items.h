// The window's accessible children (view/accessible_children.h) for one moment of the check, the
// buttons where the last paint put them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "view/accessible_children.h"

// The children of the window's picture as it is laid out now, for the scan state now or for view:
// the buttons where the last paint put them, or where a picture of that size puts them before the
// first paint.
std::vector<accessibleChild> accessibleChildrenOf(HWND window);
std::vector<accessibleChild> accessibleChildrenOf(HWND window, const scanView& view);
