// Start-up, the message loop and shut-down of the process, and the pieces they are made of
// (so that development tools can create the very same window).
#pragma once

#include <windows.h>

inline constexpr wchar_t mainWindowClassName[] = L"TonveloProHardwareTestWindow";
inline constexpr wchar_t mainWindowTitle[] = L"Tonvelo Pro \u2013 Hardware-Test";
// WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX: no sizing border, no maximise box.
inline constexpr DWORD mainWindowStyle = 0x10CA0000;
static_assert(mainWindowStyle == (WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));

// Registers the window class (no icon, arrow cursor, no background brush); 0 on failure.
ATOM registerMainWindowClass(HINSTANCE instance);

// Creates the fixed-size window at 80, 40 with its outer size of 1160 x 760; null on failure.
HWND createMainWindow(HINSTANCE instance);

// Dispatches messages until WM_QUIT arrives or GetMessageW fails.
void runMessageLoop();

// The whole life of the process: language, logo, fonts, window, message loop, shut-down.
// Returns the exit status, 0 on every path.
int runHardwareTest();
