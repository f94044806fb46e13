#include "view/keyboard.h"

#include <algorithm>

namespace {

// The position of a button in the table, -1 for none.
int positionOf(buttonID id) {
    const std::span<const buttonRow> table = buttonTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (id != 0 && table[i].id == id) return int(i);
    return -1;
}

// The focus stops in Tab order: the buttons of the table (each while enabled), then the use rows.
struct focusStops {
    std::span<const bool> enabled;
    int buttons = 0; // positions 0 to buttons - 1
    int rows = 0;    // positions buttons to buttons + rows - 1

    int count() const { return buttons + rows; }
    bool reachable(int at) const { return at >= buttons || enabled[size_t(at)]; }
    keyOutcome focusOn(int at) const {
        if (at < buttons) return {buttonTable()[size_t(at)].id, 0, 0};
        return {0, 0, size_t(at - buttons) + 1};
    }
};

// The next reachable stop after position from (before it with step -1), wrapping round; from -1
// the search starts at the first (step 1) or the last (step -1) stop. The focus stays where it is
// when no stop is reachable.
keyOutcome nextStop(const focusStops& stops, int from, int step, keyOutcome stay) {
    const int count = stops.count();
    if (count == 0) return stay;
    int at = from < 0 ? (step > 0 ? -1 : count) : from;
    for (int tried = 0; tried < count; ++tried) {
        at = (at + step + count) % count;
        if (stops.reachable(at)) return stops.focusOn(at);
    }
    return stay;
}

} // namespace

keyOutcome keyOutcomeFor(focusKey key, bool shift, buttonID focused, std::span<const bool> enabled,
                         size_t rows, size_t focusedRow) {
    const focusStops stops{enabled, int(std::min(buttonTable().size(), enabled.size())), int(rows)};
    const bool rowFocused = focused == 0 && focusedRow >= 1 && focusedRow <= rows;
    const keyOutcome stay{focused, 0, rowFocused ? focusedRow : 0};
    const int button = positionOf(focused);
    const int at = rowFocused ? stops.buttons + int(focusedRow) - 1 : (button < stops.buttons ? button : -1);
    const bool focusedEnabled = button >= 0 && size_t(button) < enabled.size() && enabled[size_t(button)];
    switch (key) {
    case focusKey::tab:
        return nextStop(stops, at, shift ? -1 : 1, stay);
    case focusKey::enter:
    case focusKey::space:
        return {stay.focus, focusedEnabled ? focused : buttonID(0), stay.focusRow};
    case focusKey::escape: {
        const commandRow* command = commandOfChord({focusKey::escape});
        return {stay.focus, command != nullptr ? command->button : buttonID(0), stay.focusRow};
    }
    case focusKey::letterC:
    case focusKey::other:
        break;
    }
    return stay;
}

enabledFlags enabledButtons(const scanView& view) {
    const std::span<const buttonRow> table = buttonTable();
    enabledFlags enabled{std::make_unique<bool[]>(table.size()), table.size()};
    for (size_t i = 0; i < table.size(); ++i)
        enabled.flags[i] = buttonEnabled(table[i].id, view);
    return enabled;
}
