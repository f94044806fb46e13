#include "window/accessible_items.h"

#include <oleacc.h>

#include "render/buttons.h"
#include "window/picture_geometry.h"

static_assert(roleStaticText == ROLE_SYSTEM_STATICTEXT && rolePushButton == ROLE_SYSTEM_PUSHBUTTON &&
              roleProgressBar == ROLE_SYSTEM_PROGRESSBAR);
static_assert(stateUnavailable == STATE_SYSTEM_UNAVAILABLE && stateFocused == STATE_SYSTEM_FOCUSED &&
              stateReadOnly == STATE_SYSTEM_READONLY && stateHotTracked == STATE_SYSTEM_HOTTRACKED &&
              stateFocusable == STATE_SYSTEM_FOCUSABLE);
static_assert(navigateNext == NAVDIR_NEXT && navigatePrevious == NAVDIR_PREVIOUS &&
              navigateFirstChild == NAVDIR_FIRSTCHILD && navigateLastChild == NAVDIR_LASTCHILD);
static_assert(childSelf == CHILDID_SELF);

std::vector<accessibleChild> accessibleChildrenNow(int32_t W, int32_t H) {
    std::vector<paintedButton> painted;
    for (const buttonRect& entry : buttonRects)
        painted.push_back({entry.ID, {entry.R.left, entry.R.top, entry.R.right, entry.R.bottom}});
    return accessibleChildren(readScanView(), W, H, painted);
}

std::vector<accessibleChild> accessibleChildrenOf(HWND window) {
    const pictureSize size = pictureSizeOf(window);
    return accessibleChildrenNow(size.W, size.H);
}

std::vector<accessibleItem> accessibleItems(int32_t W, int32_t H) {
    std::vector<accessibleItem> items;
    for (const accessibleChild& child : accessibleChildrenNow(W, H)) {
        const panelRect& r = child.place;
        items.push_back({child.role,
                         child.name,
                         child.value,
                         child.button,
                         child.available,
                         {r.left, r.top, r.right, r.bottom}});
    }
    return items;
}

long childOfButton(const std::vector<accessibleItem>& items, buttonID id) {
    for (size_t i = 0; i < items.size(); ++i)
        if (id != 0 && items[i].button == id) return long(i) + 1;
    return CHILDID_SELF;
}
