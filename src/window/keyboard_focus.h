// The keyboard: Tab and Shift+Tab move the focus over the enabled buttons (wrapping round),
// Enter and Space press the focused button, Esc presses Close. The window has no dialog
// manager; WM_KEYDOWN arrives here. Everything runs on the window thread.
#pragma once

#include <windows.h>

#include <array>

#include "render/buttons.h"

enum class focusKey { other, tab, enter, space, escape };

// The key a WM_KEYDOWN virtual-key code stands for.
focusKey focusKeyOf(WPARAM virtualKey);

struct keyOutcome {
    buttonID focus = 0; // the focused button afterwards, 0 for none
    buttonID press = 0; // the button the key presses, 0 for none
};

// What a key does. enabled holds scan, save and close, in this order. Tab from no focus goes to
// the first enabled button and Shift+Tab to the last; from a button they go to the next or the
// previous enabled one, wrapping round, also when the focused button has been disabled since.
// Enter and Space press the focused button only while it is enabled; Esc always presses close.
// Focus stays where it is when no button is enabled; other keys change nothing.
keyOutcome keyOutcomeFor(focusKey key, bool shift, buttonID focused, const std::array<bool, 3>& enabled);

// WM_KEYDOWN: shows the focus ring, moves the focus, presses. False for a key that is not ours,
// which then goes to the default handling.
bool handleKeyDown(HWND window, WPARAM virtualKey);

// Gives a button the keyboard focus (also for a click or an assistive technology); repaints
// when the ring moves and tells assistive technologies. The ring itself shows only once the
// keyboard has been used.
void focusButton(HWND window, buttonID id);
