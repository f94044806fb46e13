// The one rectangle, point and size of the portable side: pixels of the picture, the client area
// or the screen, whichever the name of the value says. Win32's RECT and POINT appear only where a
// Windows call takes or gives them.
#pragma once

#include <cstdint>

// Right and bottom exclusive, as GDI has them.
struct pixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct pixelPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct pixelSize {
    int32_t W = 0;
    int32_t H = 0;
};

// Whether a rectangle holds a point: the left and top edges inside, the right and bottom outside.
constexpr bool contains(const pixelRect& r, pixelPoint p) {
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

constexpr bool isEmpty(const pixelRect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

constexpr int32_t widthOf(const pixelRect& r) {
    return r.right - r.left;
}

constexpr int32_t heightOf(const pixelRect& r) {
    return r.bottom - r.top;
}
