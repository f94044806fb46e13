/*
 * Converts between picture and screen coordinates by way of client pixels: clientScale() links
 * picture and client, and Windows accounts for the window's position.
 */
#include "window/picture_geometry.h"

#include "view/picture_scale.h"
#include "window/window_state.h"

pixelSize pictureSizeOf(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    return layoutSizeOf(mainWindowState.scale, {client.right, client.bottom});
}

RECT pictureToScreen(HWND window, const pixelRect& inPicture) {
    const pixelRect inClient = pictureToClient(inPicture, clientScale());
    POINT topLeft{inClient.left, inClient.top};
    POINT bottomRight{inClient.right, inClient.bottom};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

pixelPoint screenToPicture(HWND window, POINT onScreen) {
    ScreenToClient(window, &onScreen);
    return clientToPicture(onScreen.x, onScreen.y, clientScale());
}
