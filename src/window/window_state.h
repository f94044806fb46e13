// The one window's own state beyond the buttons and the pointer tracking, touched only on the
// window thread.
#pragma once

#include "view/picture_scale.h"

// scale is decided when the window is created and then stays: factor 1 unless the window did not
// fit the work area of its monitor (see view/screen_fit.h).
struct mainWindowRecord {
    pictureScale scale;
};

extern mainWindowRecord mainWindowState;

// The factor by which the window's picture is drawn smaller than laid out: 1 on any screen whose
// work area holds the window, below 1 on a smaller one. Client pixel = layout pixel x factor,
// so a button's client rectangle is its rectangle in buttonRects times this factor.
double clientScale();
