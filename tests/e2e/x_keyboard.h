// Typing for real, and reading what the X server holds, as a person at the keyboard would: xdotool sends the
// keys through the X server's test extension with the pointer over a window. Wine ignores synthetic key
// events sent to one window, and without a window manager the keyboard focus follows the pointer.
#pragma once

#include <windows.h>

#include <string>

// Runs a command line in the Unix shell (/bin/sh -c) and waits up to 30 s for it to end. True
// when it ended with status 0; output then holds what it wrote to standard output. Otherwise
// false with the reason in error. For the X tools (xdotool, xclip, xprop) that see what Wine
// gives the X server.
bool runUnixShell(const std::string& command, std::string& output, std::string& error);

// Moves the pointer to the screen point, then types the keys (xdotool key names, blank
// separated: "Tab", "shift+Tab", "Return"). Waits until xdotool has ended; false with the
// reason in error when it could not run or failed.
bool typeKeysAt(POINT onScreen, const std::string& keys, std::string& error);

// The same over a client point of a window.
bool typeKeysInWindow(HWND window, POINT inClient, const std::string& keys, std::string& error);
