#include "view/picture_scale.h"

#include <cmath>

#include "view/screen_fit.h"

panelRect pictureToClient(const panelRect& inPicture, double factor) {
    return {int32_t(std::floor(inPicture.left * factor)), int32_t(std::floor(inPicture.top * factor)),
            int32_t(std::ceil(inPicture.right * factor)), int32_t(std::ceil(inPicture.bottom * factor))};
}

picturePoint clientToPicture(int32_t x, int32_t y, double factor) {
    return {layoutCoordinate(x, factor), layoutCoordinate(y, factor)};
}
