// The keyboard on the window thread: the window has no dialog manager, so WM_KEYDOWN arrives
// here, is read once into a keyInput, and view/input.h decides what it does.
#pragma once

#include <windows.h>

#include "view/input.h"

// The key a WM_KEYDOWN virtual-key code stands for.
focusKey focusKeyOf(WPARAM virtualKey);

// A WM_KEYDOWN: the key and the modifier keys held, each read once.
keyInput keyInputOf(WPARAM virtualKey);

// WM_KEYDOWN: the scan state read once, keyDownOutcome applied. False for a key that is not
// ours, which then goes to the default handling.
bool handleKeyDown(HWND window, const keyInput& key);

// Carries out the decision about one input event made for view: the focus and its ring, the
// repaint, the announcement of a moved focus, then the command.
void applyInputOutcome(HWND window, const inputOutcome& outcome, const scanView& view);

// Gives a button, or with id 0 the use row (1 to 4), the keyboard focus (an assistive
// technology's request); repaints when the ring moves and tells assistive technologies. The ring
// itself shows only once the keyboard has been used.
void focusButton(HWND window, buttonID id, size_t row = 0);
