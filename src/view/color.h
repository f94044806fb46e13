// Colour values and gradient arithmetic. Free of platform headers, so it can be tested anywhere.
#pragma once

#include <cstdint>
#include <span>

// A Windows colour reference: red in bits 0-7, green in 8-15, blue in 16-23, top byte 0.
using colorRef = uint32_t;

constexpr colorRef rgb(uint8_t r, uint8_t g, uint8_t b) {
    return colorRef(r) | (colorRef(g) << 8) | (colorRef(b) << 16);
}

constexpr int32_t max32(int32_t a, int32_t b) {
    return a > b ? a : b;
}

// One gradient stop. The first stop of a list sits at position 0, the last at 1, the others at
// equal distances between them.
struct colorStop {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

constexpr colorRef rgb(colorStop stop) {
    return rgb(stop.red, stop.green, stop.blue);
}

// The colour at position t (0 to 1) of the gradient. Channels are interpolated in double
// precision and truncated toward zero, so black to white at 0.5 gives 127, not 128.
// A t that is not greater than 0 (NaN included) gives the first stop; an empty list gives black.
colorStop interpolateColors(std::span<const colorStop> stops, double t);
