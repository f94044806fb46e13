// Between the picture's coordinates (the pixels the panels are laid out and hit-tested in) and
// the client area's, for a picture drawn at a scale: every conversion of a position or a
// rectangle goes through here.
#pragma once

#include <cstdint>

#include "view/geometry.h"

// The picture drawn at another size than laid out: the layout of a W x H picture scaled by
// factor through one world transform. factor 1 means the picture as laid out, for the window's
// own client area.
struct pictureScale {
    double factor = 1.0;
    int32_t W = 0;
    int32_t H = 0;
};

// The size a picture is laid out for in a client area of the given size: a picture drawn at
// another scale is laid out at its full size (scale's W x H) whatever the client area holds; a
// picture at factor 1, or a scale without a size, is laid out for the client area itself.
pixelSize layoutSizeOf(const pictureScale& scale, pixelSize client);

// A rectangle of the picture in client pixels: scaled, widened outward to whole pixels so that
// it covers everything the picture shows of it.
pixelRect pictureToClient(const pixelRect& inPicture, double factor);

// A client pixel in picture coordinates: the picture point its centre shows.
pixelPoint clientToPicture(int32_t x, int32_t y, double factor);
