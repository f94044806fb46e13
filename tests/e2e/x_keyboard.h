// Typing for real, as a person at the keyboard would: xdotool sends the keys through the X
// server's test extension with the pointer over a window. Wine ignores synthetic key events
// sent to one window, and without a window manager the keyboard focus follows the pointer.
#pragma once

#include <windows.h>

#include <string>

// Moves the pointer to the screen point, then types the keys (xdotool key names, blank
// separated: "Tab", "shift+Tab", "Return"). Waits until xdotool has ended; false with the
// reason in error when it could not run or failed.
bool typeKeysAt(POINT onScreen, const std::string& keys, std::string& error);

// The same over a client point of a window.
bool typeKeysInWindow(HWND window, POINT inClient, const std::string& keys, std::string& error);
