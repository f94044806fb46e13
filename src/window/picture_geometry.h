// Between the picture's coordinates (the client pixels the panels are laid out and hit-tested
// in) and the screen's, for everything that reports or receives screen positions (the
// accessible object's locations and hit tests). Every such conversion goes through here.
#pragma once

#include <windows.h>

#include <cstdint>

struct pictureSize {
    int32_t W = 0;
    int32_t H = 0;
};

// The size the window's picture is laid out for: the client area, or, where the picture is
// drawn at another scale (clientScale() other than 1), the size it is laid out for before scaling.
pictureSize pictureSizeOf(HWND window);

// A rectangle of the picture in screen pixels, where it shows on the screen (scaled by
// clientScale(), widened to whole pixels).
RECT pictureToScreen(HWND window, const RECT& inPicture);

// A screen point in picture coordinates.
POINT screenToPicture(HWND window, POINT onScreen);
