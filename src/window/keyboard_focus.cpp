#include "window/keyboard_focus.h"

#include "check/scan_state.h"
#include "window/accessible_events.h"
#include "window/button_actions.h"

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
    default:
        return focusKey::other;
    }
}

bool handleKeyDown(HWND window, WPARAM virtualKey) {
    const focusKey key = focusKeyOf(virtualKey);
    if (key == focusKey::other) return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const keyOutcome outcome =
        keyOutcomeFor(key, shift, keyboardFocus.button, enabledButtons(readScanView()).all());

    if (!keyboardFocus.ringShown) {
        keyboardFocus.ringShown = true;
        if (keyboardFocus.button != 0) invalidate(reinterpret_cast<windowHandle>(window));
    }
    focusButton(window, outcome.focus);
    pressButton(outcome.press);
    return true;
}

void focusButton(HWND window, buttonID id) {
    if (id == keyboardFocus.button) return;
    keyboardFocus.button = id;
    if (keyboardFocus.ringShown) invalidate(reinterpret_cast<windowHandle>(window));
    announceAccessibleFocus(window);
}
