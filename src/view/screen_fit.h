// Sizing the window for its screen: the arithmetic alone, without Windows, so it can be tested
// anywhere. The picture is drawn at the display's scale (DPI / 96: 1.5 at 150 %), so text stays
// sharp at every scale. Where the window at its usual place and that size lies inside the work
// area of its monitor, that is all. Where its outer size does not fit (1366 x 768 less a taskbar,
// 1920 x 1080 at 200 %), the whole picture is drawn smaller by one factor; where only its place
// does not fit, it moves inside.
#pragma once

#include <cstdint>

#include "view/geometry.h"

// Below this the picture would be unreadable; a work area that small gets a window at this scale
// placed at its top-left corner, the title bar reachable.
inline constexpr double minimumClientScale = 0.25;

struct clientFit {
    double factor = 1.0;      // the display scale where the window fits at it, else below it
    int32_t clientWidth = 0;  // the client size at that factor: the layout size times the factor,
    int32_t clientHeight = 0; // rounded (down where it had to fit, so it never exceeds the work area)
};

// The factor by which a client area laid out for layoutWidth x layoutHeight pixels is scaled so
// that the window, with a frame (title bar and borders) of frameWidth x frameHeight pixels that
// does not scale, fits workArea. An empty work area says nothing about the screen: factor 1.
clientFit fitClientToWorkArea(int32_t layoutWidth, int32_t layoutHeight, int32_t frameWidth,
                              int32_t frameHeight, const pixelRect& workArea);

// The same at a display scale: factor displayScale and the layout size times it, rounded, where
// the window with its frame at that scale fits workArea (or the work area is empty); otherwise
// the largest factor that fits, as above. At displayScale 1 exactly fitClientToWorkArea.
clientFit fitScaledClientToWorkArea(int32_t layoutWidth, int32_t layoutHeight, double displayScale,
                                    int32_t frameWidth, int32_t frameHeight, const pixelRect& workArea);

// The display scale of a DPI: DPI / 96; 1 for 0 (a DPI nobody could tell).
double displayScaleOf(uint32_t dpi);

// The window's outer top-left corner: the preferred one where the window lies inside workArea
// there; otherwise moved just far enough to lie inside it, and where the window is larger than
// the work area, at its left or top edge. An empty work area leaves the preferred corner.
pixelPoint placeInWorkArea(const pixelRect& workArea, int32_t preferredX, int32_t preferredY,
                           int32_t outerWidth, int32_t outerHeight);

// The layout coordinate of a client pixel in a picture scaled by factor: the layout point that
// the pixel's centre shows, as GDI samples a scaled drawing at pixel centres. At factor 1 the
// coordinate itself.
int32_t layoutCoordinate(int32_t client, double factor);

// The client size of a window of an outer size with a frame (title bar and borders) of frame: the
// design size is the client area of the usual outer size with the frame of 96 dpi.
pixelSize clientSizeWithin(pixelSize outer, pixelSize frame);

// A rectangle of a size with its top-left corner at a point.
pixelRect rectAt(pixelPoint topLeft, pixelSize size);
