/*
 * Turns a key press, a click or an assistive press into a new focus record, a repaint flag and a
 * command to run. Each outcome starts as a copy of the current focus, which moveFocus then
 * changes; the presses of focus keys and pointer both end in pressOutcome, which checks
 * availability.
 */
#include "view/input.h"

#include "view/panel_content.h"

namespace {

// The focus moved to the button id or the use row: repainted while the ring shows.
void moveFocus(inputOutcome& outcome, buttonID id, size_t row = 0) {
    if (id == outcome.focus.button && row == outcome.focus.row) return;
    outcome.focus.button = id;
    outcome.focus.row = row;
    if (outcome.focus.ringShown) outcome.repaint = true;
}

} // namespace

buttonID buttonAt(std::span<const buttonRect> painted, pixelPoint at, const scanView& view) {
    for (const buttonRect& entry : painted) {
        if (!contains(entry.place, at)) continue;
        // The first rectangle holding the point decides, so a disabled button ends the search with
        // 0.
        return buttonEnabled(entry.id, view) ? entry.id : buttonID(0);
    }
    return 0;
}

inputOutcome keyDownOutcome(const keyInput& key, const keyboardFocusRecord& focus, const scanView& view) {
    inputOutcome outcome{false, focus};
    const commandRow* chord = commandOfChord(key);
    // Only commands without a button run straight from their chord. Escape also has a chord, but
    // its command has a button, so it goes on to the focus keys.
    if (chord != nullptr && chord->button == 0) {
        outcome.handled = true;
        // The key counts as handled even when the command is unavailable: Ctrl+C without a report
        // runs nothing.
        outcome.run = chord->availableWhen(view) ? chord->id : commandID::none;
        return outcome;
    }
    if (key.key == focusKey::other || key.key == focusKey::letterC) return outcome;

    outcome.handled = true;
    const size_t rows = useRowsShown(view);
    if (!outcome.focus.ringShown) {
        outcome.focus.ringShown = true;
        // A remembered row beyond those now shown has no ring to draw, so it asks for no repaint.
        if (outcome.focus.button != 0 || (focus.row != 0 && focus.row <= rows)) outcome.repaint = true;
    }
    const keyOutcome decided =
        keyOutcomeFor(key.key, key.shift, focus.button, enabledButtons(view).all(), rows, focus.row);
    // Comes after ringShown is set: a first Tab from no focus gets its repaint here.
    moveFocus(outcome, decided.focus, decided.focusRow);
    outcome.run = pressOutcome(decided.press, view);
    return outcome;
}

inputOutcome pointerOutcome(pixelPoint at, std::span<const buttonRect> painted,
                            const keyboardFocusRecord& focus, const scanView& view) {
    inputOutcome outcome{true, focus};
    const buttonID hit = buttonAt(painted, at, view);
    if (hit != 0) moveFocus(outcome, hit);
    outcome.run = pressOutcome(hit, view);
    return outcome;
}

commandID pressOutcome(buttonID id, const scanView& view) {
    const commandRow* command = commandOfButton(id);
    if (buttonRowOf(id) == nullptr || command == nullptr || !command->availableWhen(view))
        return commandID::none;
    return command->id;
}
