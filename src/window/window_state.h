// The one window's own state beyond the buttons and the pointer tracking, touched only on the
// window thread.
#pragma once

#include <cstdint>

#include "view/picture_scale.h"

// scale is decided when the window is created and again when it moves to a monitor of another
// DPI: the display scale (DPI / 96), or less where the window did not fit the work area of its
// monitor at that scale (see view/screen_fit.h).
struct mainWindowRecord {
    pictureScale scale;
    uint32_t dpi = 96; // of the monitor the window is on
};

extern mainWindowRecord mainWindowState;

// The factor by which the window's picture is drawn at another size than laid out: the display
// scale on any screen whose work area holds the window at that scale, less on a smaller one.
// Client pixel = layout pixel x factor, so a button's client rectangle is its rectangle in
// buttonRects times this factor.
double clientScale();
