// Start-up, the message loop and shut-down of the process, and the pieces they are made of
// (so that development tools can create the very same window).
#pragma once

#include <windows.h>

#include <string_view>

#include "render/panels.h"
#include "window/window_placement.h"
#include "window/window_state.h"

// Registers the window class (no icon, arrow cursor, no background brush); 0 on failure.
ATOM registerMainWindowClass(HINSTANCE instance);

// Creates the window at 80, 40 with its client area at the DPI of the monitor it opens on (the
// outer size 1160 x 760 at 96 dpi), or, where that does not fit the monitor's work area, fitted
// into it (fitMainWindow); sets mainWindowState.
// Null on failure.
HWND createMainWindow(HINSTANCE instance);

// Dispatches messages until WM_QUIT arrives or GetMessageW fails.
void runMessageLoop();

// The whole life of the process: language, logo, fonts, window, message loop, shut-down.
// Returns the exit status, 0 on every path.
int runHardwareTest();

// The same with the language already chosen: logo, fonts, window, message loop, shut-down.
int runMainWindow();

// The whole life of the process for its command line (GetCommandLineW's text, program
// included). With /report or /json: the check without a window, and never a window or a
// message box, also for a command line that is not understood (status 12). With /? alone (or
// with /lang): the usage text in one message box, status 0. Otherwise the window, in the
// language /lang chooses; after a command line that is not understood its line goes to
// standard error, the window opens as without arguments and the status is 12. Returns the
// exit status.
int runProgram(std::u16string_view commandLine);
