/*
 * Computes a window's scale and client size, then its corner, as pure arithmetic. The fit tries
 * the display scale first and shrinks only when frame plus scaled layout exceed the work area;
 * placement is a separate step that takes the outer size, and layoutCoordinate maps pixels of the
 * scaled picture back to the layout.
 */
#include "view/screen_fit.h"

#include <algorithm>
#include <cmath>

namespace {

// A product of a layout size and a factor meant to land on a whole pixel (the side that limits
// the factor) can come out a hair below it in floating point.
constexpr double wholePixelSlack = 1e-9;

// The slack turns a product such as 699.9999999999 into 700 instead of 699; the result is at least
// 1.
int32_t scaledDown(int32_t length, double factor) {
    return std::max<int32_t>(1, int32_t(std::floor(double(length) * factor + wholePixelSlack)));
}

// The low edge is applied last, so it wins: in 0 to 1000, a preferred 900 with length 300 gives
// 700, while length 1200 gives -200 and then 0.
int32_t placeAlong(int32_t preferred, int32_t low, int32_t high, int32_t length) {
    return std::max(low, std::min(preferred, high - length));
}

} // namespace

clientFit fitClientToWorkArea(int32_t layoutWidth, int32_t layoutHeight, int32_t frameWidth,
                              int32_t frameHeight, const pixelRect& workArea) {
    return fitScaledClientToWorkArea(layoutWidth, layoutHeight, 1.0, frameWidth, frameHeight, workArea);
}

double displayScaleOf(uint32_t dpi) {
    return dpi == 0 ? 1.0 : double(dpi) / 96.0;
}

clientFit fitScaledClientToWorkArea(int32_t layoutWidth, int32_t layoutHeight, double displayScale,
                                    int32_t frameWidth, int32_t frameHeight, const pixelRect& workArea) {
    const clientFit unscaled{displayScale, int32_t(std::lround(layoutWidth * displayScale)),
                             int32_t(std::lround(layoutHeight * displayScale))};
    if (isEmpty(workArea) || layoutWidth <= 0 || layoutHeight <= 0) return unscaled;
    // The frame is not scaled, so it comes off first. A frame larger than the work area leaves a
    // negative number here, which the minimum factor below absorbs.
    const int64_t availableWidth = int64_t(workArea.right) - workArea.left - frameWidth;
    const int64_t availableHeight = int64_t(workArea.bottom) - workArea.top - frameHeight;
    if (availableWidth >= unscaled.clientWidth && availableHeight >= unscaled.clientHeight) return unscaled;

    // The tighter side decides: a 1000 x 800 layout with 900 x 600 available gives min(0.9, 0.75)
    // = 0.75, so a 750 x 600 client.
    double factor = std::min(double(availableWidth) / layoutWidth, double(availableHeight) / layoutHeight);
    factor = std::max(factor, minimumClientScale);
    return {factor, scaledDown(layoutWidth, factor), scaledDown(layoutHeight, factor)};
}

pixelPoint placeInWorkArea(const pixelRect& workArea, int32_t preferredX, int32_t preferredY,
                           int32_t outerWidth, int32_t outerHeight) {
    if (isEmpty(workArea)) return {preferredX, preferredY};
    return {placeAlong(preferredX, workArea.left, workArea.right, outerWidth),
            placeAlong(preferredY, workArea.top, workArea.bottom, outerHeight)};
}

int32_t layoutCoordinate(int32_t client, double factor) {
    if (factor == 1.0) return client;
    // At factor 0.5, client pixel 3 gives 3.5 / 0.5 = 7. The factor must not be 0.
    return int32_t(std::floor((double(client) + 0.5) / factor));
}

pixelSize clientSizeWithin(pixelSize outer, pixelSize frame) {
    return {outer.W - frame.W, outer.H - frame.H};
}

pixelRect rectAt(pixelPoint topLeft, pixelSize size) {
    return {topLeft.x, topLeft.y, topLeft.x + size.W, topLeft.y + size.H};
}
