#include "window/keyboard_focus.h"

#include "check/scan_state.h"
#include "window/accessible_window.h"
#include "window/button_actions.h"

namespace {

constexpr buttonID focusOrder[] = {buttonScan, buttonSave, buttonClose};
constexpr int buttonCount = 3;

// The position of a button in focusOrder, -1 for none.
int positionOf(buttonID id) {
    for (int i = 0; i < buttonCount; ++i)
        if (focusOrder[i] == id) return i;
    return -1;
}

// The next enabled button after position from (before it with step -1), wrapping round; from
// -1 the search starts at the first (step 1) or the last (step -1) button.
buttonID nextEnabled(int from, int step, buttonID focused, const std::array<bool, 3>& enabled) {
    int at = from < 0 ? (step > 0 ? -1 : buttonCount) : from;
    for (int tried = 0; tried < buttonCount; ++tried) {
        at = (at + step + buttonCount) % buttonCount;
        if (enabled[at]) return focusOrder[at];
    }
    return focused;
}

} // namespace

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

keyOutcome keyOutcomeFor(focusKey key, bool shift, buttonID focused, const std::array<bool, 3>& enabled) {
    const int at = positionOf(focused);
    switch (key) {
    case focusKey::tab:
        return {nextEnabled(at, shift ? -1 : 1, focused, enabled), 0};
    case focusKey::enter:
    case focusKey::space:
        return {focused, (at >= 0 && enabled[at]) ? focused : buttonID(0)};
    case focusKey::escape:
        return {focused, buttonClose};
    case focusKey::other:
        break;
    }
    return {focused, 0};
}

bool handleKeyDown(HWND window, WPARAM virtualKey) {
    const focusKey key = focusKeyOf(virtualKey);
    if (key == focusKey::other) return false;
    const std::array<buttonFace, 3> faces = buttonFacesNow();
    const std::array<bool, 3> enabled = {faces[0].enabled, faces[1].enabled, faces[2].enabled};
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const keyOutcome outcome = keyOutcomeFor(key, shift, keyboardFocus.button, enabled);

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
