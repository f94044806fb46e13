// Start-up, the message loop and shut-down of the process, and the pieces they are made of
// (so that development tools can create the very same window).
#pragma once

#include <windows.h>

#include <string_view>

#include "render/panels.h"
#include "window/window_state.h"

inline constexpr wchar_t mainWindowClassName[] = L"TonveloProHardwareTestWindow";
inline constexpr wchar_t mainWindowTitle[] = L"Tonvelo Pro \u2013 Hardware-Test";
// WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX: no sizing border, no maximise box.
inline constexpr DWORD mainWindowStyle = 0x10CA0000;
static_assert(mainWindowStyle == (WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));

// The window's usual place and outer size, frame and title bar included.
inline constexpr RECT mainWindowUsualRect{80, 40, 80 + 1160, 40 + 760};

// Registers the window class (no icon, arrow cursor, no background brush); 0 on failure.
ATOM registerMainWindowClass(HINSTANCE instance);

// Where the window goes on a monitor with the given work area: its usual place and size when it
// fits there; otherwise inside the work area, the picture scaled down as far as needed. Sets the
// outer rectangle and the picture's scale.
void fitMainWindow(const RECT& workArea, RECT& outer, pictureScale& scale);

// Creates the window at 80, 40 with its outer size of 1160 x 760, or, where that does not fit the
// work area of the monitor it opens on, fitted into it (fitMainWindow); sets mainWindowState.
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
// message box, also for a command line that is not understood (status 2). With /? alone (or
// with /lang): the usage text in one message box, status 0. Otherwise the window, in the
// language /lang chooses; after a command line that is not understood it opens as without
// one and the status is 2. Returns the exit status.
int runProgram(std::u16string_view commandLine);
