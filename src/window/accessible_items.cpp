/*
 * Builds the accessible children from a scan view, the picture's size and the painted state of the
 * window, after checking at compile time that the project's own constants equal those of Windows.
 */
#include "window/accessible_items.h"

#include <oleacc.h>

#include "window/picture_geometry.h"
#include "window/window_state.h"

// Roles are handed to clients as plain numbers, so a mismatch has to stop the build.
static_assert(roleStaticText == ROLE_SYSTEM_STATICTEXT && rolePushButton == ROLE_SYSTEM_PUSHBUTTON &&
              roleProgressBar == ROLE_SYSTEM_PROGRESSBAR);
static_assert(stateUnavailable == STATE_SYSTEM_UNAVAILABLE && stateFocused == STATE_SYSTEM_FOCUSED &&
              stateReadOnly == STATE_SYSTEM_READONLY && stateHotTracked == STATE_SYSTEM_HOTTRACKED &&
              stateFocusable == STATE_SYSTEM_FOCUSABLE);
static_assert(navigateNext == NAVDIR_NEXT && navigatePrevious == NAVDIR_PREVIOUS &&
              navigateFirstChild == NAVDIR_FIRSTCHILD && navigateLastChild == NAVDIR_LASTCHILD);
static_assert(childSelf == CHILDID_SELF);

std::vector<accessibleChild> accessibleChildrenOf(HWND window) {
    // Takes a fresh scan view; a caller that already holds one uses the other overload to stay
    // with the same moment.
    return accessibleChildrenOf(window, readScanView());
}

std::vector<accessibleChild> accessibleChildrenOf(HWND window, const scanView& view) {
    const pixelSize size = pictureSizeOf(window);
    return accessibleChildren(view, size.W, size.H, mainWindowState.painted);
}
