#include "window/picture_geometry.h"

#include <cmath>

#include "window/main_window.h"
#include "window/screen_fit.h"

pictureSize pictureSizeOf(HWND window) {
    // A scaled-down picture is still laid out for its full size; the client area is smaller.
    if (clientScale() != 1.0 && mainWindowState.scale.W > 0)
        return {mainWindowState.scale.W, mainWindowState.scale.H};
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

RECT pictureToScreen(HWND window, const RECT& inPicture) {
    // Outward to whole pixels, so that the rectangle covers everything the picture shows of it.
    const double factor = clientScale();
    POINT topLeft{LONG(std::floor(inPicture.left * factor)), LONG(std::floor(inPicture.top * factor))};
    POINT bottomRight{LONG(std::ceil(inPicture.right * factor)), LONG(std::ceil(inPicture.bottom * factor))};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

POINT screenToPicture(HWND window, POINT onScreen) {
    ScreenToClient(window, &onScreen);
    const double factor = clientScale();
    return {layoutCoordinate(onScreen.x, factor), layoutCoordinate(onScreen.y, factor)};
}
