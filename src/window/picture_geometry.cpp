#include "window/picture_geometry.h"

#include "view/picture_scale.h"
#include "window/window_state.h"

pictureSize pictureSizeOf(HWND window) {
    // A scaled-down picture is still laid out for its full size; the client area is smaller.
    if (clientScale() != 1.0 && mainWindowState.scale.W > 0)
        return {mainWindowState.scale.W, mainWindowState.scale.H};
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

RECT pictureToScreen(HWND window, const RECT& inPicture) {
    const panelRect inClient =
        pictureToClient({inPicture.left, inPicture.top, inPicture.right, inPicture.bottom}, clientScale());
    POINT topLeft{inClient.left, inClient.top};
    POINT bottomRight{inClient.right, inClient.bottom};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

POINT screenToPicture(HWND window, POINT onScreen) {
    ScreenToClient(window, &onScreen);
    const picturePoint at = clientToPicture(onScreen.x, onScreen.y, clientScale());
    return {at.x, at.y};
}
