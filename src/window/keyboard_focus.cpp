/*
 * Turns key presses into focus moves and commands, using the focus kept in the shared window
 * state. A key is translated, judged against one reading of the scan state, and its outcome
 * applied; clicks join at that last step. Requests that name a button or row skip the decision and
 * set the focus directly.
 */
#include "window/keyboard_focus.h"

#include "window/accessible_events.h"
#include "window/button_actions.h"
#include "window/window_state.h"

focusKey focusKeyOf(WPARAM virtualKey) {
    switch (virtualKey) {
    case VK_TAB:
        return focusKey::tab;
    case VK_RETURN:
        return focusKey::enter;
    case VK_SPACE:
        return focusKey::space;
    case VK_ESCAPE:
        return focusKey::escape;
    case 'C':
        return focusKey::letterC;
    default:
        return focusKey::other;
    }
}

keyInput keyInputOf(WPARAM virtualKey) {
    // GetKeyState sets the sign bit while a key is held, so a negative value means down.
    return {focusKeyOf(virtualKey), GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0,
            GetKeyState(VK_SHIFT) < 0};
}

bool handleKeyDown(HWND window, const keyInput& key) {
    const scanView view = readScanView();
    const inputOutcome outcome = keyDownOutcome(key, mainWindowState.focus, view);
    applyInputOutcome(window, outcome, view);
    return outcome.handled;
}

void applyInputOutcome(HWND window, const inputOutcome& outcome, const scanView& view) {
    // Must be worked out before the next assignment overwrites the old focus; afterwards nothing
    // would count as moved.
    const bool moved = outcome.focus.button != mainWindowState.focus.button ||
                       outcome.focus.row != mainWindowState.focus.row;
    mainWindowState.focus = outcome.focus;
    if (outcome.repaint) invalidate(window);
    if (moved) announceAccessibleFocus(window, view);
    runCommand(outcome.run);
}

void focusButton(HWND window, buttonID id, size_t row) {
    if (id == mainWindowState.focus.button && row == mainWindowState.focus.row) return;
    mainWindowState.focus.button = id;
    // A row is kept only when no button is named.
    mainWindowState.focus.row = id == 0 ? row : 0;
    if (mainWindowState.focus.ringShown) invalidate(window);
    announceAccessibleFocus(window, readScanView());
}
