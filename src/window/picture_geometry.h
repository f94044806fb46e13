// Between the picture's coordinates (the client pixels the panels are laid out and hit-tested in)
// and the screen's, for everything that reports or receives screen positions (the accessible
// object's locations and hit tests). Every such conversion goes through here; RECT and POINT
// appear only on the screen's side.
#pragma once

#include <windows.h>

#include <cstdint>

#include "view/geometry.h"

// The size the window's picture is laid out for (view/picture_scale.h's layoutSizeOf for the
// window's scale and client area).
pixelSize pictureSizeOf(HWND window);

// A rectangle of the picture in screen pixels, where it shows on the screen (scaled by
// clientScale(), widened to whole pixels).
RECT pictureToScreen(HWND window, const pixelRect& inPicture);

// A screen point in picture coordinates.
pixelPoint screenToPicture(HWND window, POINT onScreen);
