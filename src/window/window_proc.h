// The window procedure of the one top-level window: decodes each message and hands it to its
// handler.
#pragma once

#include <windows.h>

#include <cstdint>

#include "view/geometry.h"

// A pointer position from lParam: x the low 16 bits, y the next 16, each signed, so a position
// left of or above the client area arrives negative (0xFFFF gives -1).
pixelPoint pointFromLParam(LPARAM lParam);

LRESULT CALLBACK wndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
