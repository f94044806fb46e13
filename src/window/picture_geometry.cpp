#include "window/picture_geometry.h"

pictureSize pictureSizeOf(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

RECT pictureToScreen(HWND window, const RECT& inPicture) {
    POINT topLeft{inPicture.left, inPicture.top};
    POINT bottomRight{inPicture.right, inPicture.bottom};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

POINT screenToPicture(HWND window, POINT onScreen) {
    ScreenToClient(window, &onScreen);
    return onScreen;
}
