/*
 * Converts between picture and client coordinates by multiplying or dividing by the scale factor.
 */
#include "view/picture_scale.h"

#include <cmath>

#include "view/screen_fit.h"

pixelSize layoutSizeOf(const pictureScale& scale, pixelSize client) {
    // A factor of 1 or an unset width falls through to the client size.
    if (scale.factor != 1.0 && scale.W > 0) return {scale.W, scale.H};
    return client;
}

pixelRect pictureToClient(const pixelRect& inPicture, double factor) {
    // At factor 1.5, edges 10 and 21 become 15 and 32.
    return {int32_t(std::floor(inPicture.left * factor)), int32_t(std::floor(inPicture.top * factor)),
            int32_t(std::ceil(inPicture.right * factor)), int32_t(std::ceil(inPicture.bottom * factor))};
}

pixelPoint clientToPicture(int32_t x, int32_t y, double factor) {
    return {layoutCoordinate(x, factor), layoutCoordinate(y, factor)};
}
