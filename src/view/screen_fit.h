// Fitting the window to a screen too small for it: the arithmetic alone, without Windows, so it
// can be tested anywhere. Where the window at its usual place and size lies inside the work area
// of its monitor, nothing changes. Where its outer size does not fit (1366 x 768 less a taskbar,
// or a display whose scaling leaves a program without DPI awareness 1280 x 720), the whole
// picture is drawn smaller by one factor; where only its place does not fit, it moves inside.
#pragma once

#include <cstdint>

// A rectangle of screen or client pixels; right and bottom are exclusive.
struct screenRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Below this the picture would be unreadable; a work area that small gets a window at this scale
// placed at its top-left corner, the title bar reachable.
inline constexpr double minimumClientScale = 0.25;

struct clientFit {
    double factor = 1.0;      // 1 exactly when the unscaled window fits, else below 1, never above
    int32_t clientWidth = 0;  // the client size at that factor: the layout size times the factor,
    int32_t clientHeight = 0; // rounded down, so that it never exceeds the work area
};

// The factor by which a client area laid out for layoutWidth x layoutHeight pixels is scaled so
// that the window, with a frame (title bar and borders) of frameWidth x frameHeight pixels that
// does not scale, fits workArea. An empty work area says nothing about the screen: factor 1.
clientFit fitClientToWorkArea(int32_t layoutWidth, int32_t layoutHeight, int32_t frameWidth,
                              int32_t frameHeight, const screenRect& workArea);

struct windowPosition {
    int32_t x = 0;
    int32_t y = 0;
};

// The window's outer top-left corner: the preferred one where the window lies inside workArea
// there; otherwise moved just far enough to lie inside it, and where the window is larger than
// the work area, at its left or top edge. An empty work area leaves the preferred corner.
windowPosition placeInWorkArea(const screenRect& workArea, int32_t preferredX, int32_t preferredY,
                               int32_t outerWidth, int32_t outerHeight);

// The layout coordinate of a client pixel in a picture scaled by factor: the layout point that
// the pixel's centre shows, as GDI samples a scaled drawing at pixel centres. At factor 1 the
// coordinate itself.
int32_t layoutCoordinate(int32_t client, double factor);
