#include "window/accessible_events.h"

#include <vector>

#include "window/accessible_items.h"

namespace {

struct announcementRecord {
    bool started = false;
    std::vector<accessibleChild> announced; // the children as last announced
};

announcementRecord announcements;

} // namespace

void startAnnouncing(HWND window) {
    if (announcements.started) return;
    announcements.started = true;
    announcements.announced = accessibleChildrenOf(window);
}

void announceAccessibleFocus(HWND window) {
    if (GetFocus() != window) return;
    const long child = childOfButton(accessibleChildrenOf(window), keyboardFocus.button);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, child);
}

void announceAccessibleChanges(HWND window) {
    if (!announcements.started) return;
    std::vector<accessibleChild> now = accessibleChildrenOf(window);
    for (const childChange& change : changesBetween(announcements.announced, now)) {
        const LONG child = LONG(change.child);
        if (change.name) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, child);
        if (change.value) NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, child);
        if (change.state) NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window, OBJID_CLIENT, child);
    }
    announcements.announced = std::move(now);
}
