// Where the window goes and how large it is: at its usual place, its client area the design size
// (the size at 96 dpi) times the display scale of its monitor, fitted into the monitor's work
// area where that does not hold it, and refitted when it moves to a monitor of another scale.
#pragma once

#include <windows.h>

#include <cstdint>

#include "evaluation/program_version.h"
#include "view/picture_scale.h"

inline constexpr wchar_t mainWindowClassName[] = L"TonveloProHardwareTestWindow";
inline constexpr wchar_t mainWindowTitle[] = L"" TONVELO_PROGRAM_NAME;
// WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX: no sizing border, no maximise box.
inline constexpr DWORD mainWindowStyle = 0x10CA0000;
static_assert(mainWindowStyle == (WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));

// The window's usual place and outer size at 96 dpi, frame and title bar included.
inline constexpr RECT mainWindowUsualRect{80, 40, 80 + 1160, 40 + 760};

// The work area of the monitor that holds most of a rectangle; an empty rectangle when Windows
// cannot tell.
RECT workAreaAt(const RECT& place);

// The outer rectangle of a client area of width x height at a DPI (frame and title bar at that
// DPI), with the client's top-left corner at 0, 0.
RECT outerRectOfClient(int32_t width, int32_t height, uint32_t dpi);

// The DPI of the monitor that holds most of a rectangle; the system's where Windows cannot tell
// a monitor's, 96 where it cannot tell either.
uint32_t dpiOfMonitorAt(const RECT& place);

// Where the window goes on a monitor with the given work area and DPI, its outer top-left corner
// preferred at preferredX, preferredY: the design size times the display scale where that fits
// there; otherwise inside the work area, the picture scaled down as far as needed. Sets the outer
// rectangle and the picture's scale (the design size and the factor it is drawn at).
void fitMainWindow(const RECT& workArea, uint32_t dpi, int32_t preferredX, int32_t preferredY, RECT& outer,
                   pictureScale& scale);

// The same at 96 dpi and the usual place.
void fitMainWindow(const RECT& workArea, RECT& outer, pictureScale& scale);

// WM_DPICHANGED: the window has moved to a monitor of another DPI (or that monitor's scale has
// changed). Takes the new DPI, puts the window at the suggested rectangle's corner, fits it to the
// work area of the monitor it is now on, and repaints.
void handleDpiChanged(HWND window, uint32_t dpi, const RECT& suggested);
