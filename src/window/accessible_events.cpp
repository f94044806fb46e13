/*
 * Compares the window's accessible children with the list kept in mainWindowState.announcements
 * and raises a WinEvent for each difference. startAnnouncing stores the first list and enables
 * these change events; focus events depend on GetFocus instead.
 */
#include "window/accessible_events.h"

#include <vector>

#include "window/accessible_items.h"
#include "window/window_state.h"

void startAnnouncing(HWND window) {
    // A repeated call keeps the stored list, since replacing it would swallow changes not yet
    // announced.
    if (mainWindowState.announcements.started) return;
    mainWindowState.announcements.started = true;
    mainWindowState.announcements.announced = accessibleChildrenOf(window);
}

void announceAccessibleFocus(HWND window, const scanView& view) {
    if (GetFocus() != window) return;
    const std::vector<accessibleChild> children = accessibleChildrenOf(window, view);
    // A focused use row goes before the button; row 0 means that no row has the focus.
    const long child = mainWindowState.focus.row != 0 ? focusedChild(children, 0, mainWindowState.focus.row)
                                                      : childOfButton(children, mainWindowState.focus.button);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, child);
}

void announceAccessibleChanges(HWND window) {
    if (!mainWindowState.announcements.started) return;
    std::vector<accessibleChild> now = accessibleChildrenOf(window);
    // The use rows came or went: the children are to be read again.
    if (now.size() != mainWindowState.announcements.announced.size())
        NotifyWinEvent(EVENT_OBJECT_REORDER, window, OBJID_CLIENT, CHILDID_SELF);
    for (const childChange& change : changesBetween(mainWindowState.announcements.announced, now)) {
        const LONG child = LONG(change.child);
        if (change.name) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, child);
        if (change.value) NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, child);
        if (change.state) NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window, OBJID_CLIENT, child);
    }
    // The new list becomes the basis of the next comparison, so a change is announced once.
    mainWindowState.announcements.announced = std::move(now);
}
