/*
 * Finds a gradient colour by picking the two neighbouring stops around t and blending each channel
 * between them.
 */
#include "view/color.h"

#include <cmath>

colorStop interpolateColors(std::span<const colorStop> stops, double t) {
    if (stops.empty()) {
        return {};
    }
    if (stops.size() == 1 || !(t > 0)) {
        return stops.front();
    }
    if (t >= 1.0) {
        return stops.back();
    }
    // With four stops, t = 0.5 gives pos 1.5, so k = 1 and f = 0.5. As t is below 1 here, stops[k
    // + 1] exists.
    double pos = t * double(stops.size() - 1);
    size_t k = size_t(std::floor(pos));
    double f = pos - double(k);
    const colorStop& a = stops[k];
    const colorStop& b = stops[k + 1];
    auto channel = [f](uint8_t from, uint8_t to) {
        return uint8_t(std::trunc(double(from) + (double(to) - double(from)) * f));
    };
    return {channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue)};
}
