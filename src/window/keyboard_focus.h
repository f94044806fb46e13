// The keyboard on the window thread: the window has no dialog manager, so WM_KEYDOWN arrives
// here and view/keyboard.h decides what a key does.
#pragma once

#include <windows.h>

#include "view/keyboard.h"

// The key a WM_KEYDOWN virtual-key code stands for.
focusKey focusKeyOf(WPARAM virtualKey);

// WM_KEYDOWN: shows the focus ring, moves the focus, presses. False for a key that is not ours,
// which then goes to the default handling.
bool handleKeyDown(HWND window, WPARAM virtualKey);

// Gives a button the keyboard focus (also for a click or an assistive technology); repaints
// when the ring moves and tells assistive technologies. The ring itself shows only once the
// keyboard has been used.
void focusButton(HWND window, buttonID id);
