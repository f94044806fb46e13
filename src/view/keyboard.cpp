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

// The next enabled button after position from (before it with step -1), wrapping round; from
// -1 the search starts at the first (step 1) or the last (step -1) button.
buttonID nextEnabled(int from, int step, buttonID focused, std::span<const bool> enabled) {
    const std::span<const buttonRow> table = buttonTable();
    const int count = int(std::min(table.size(), enabled.size()));
    if (count == 0) return focused;
    int at = from < 0 ? (step > 0 ? -1 : count) : from;
    for (int tried = 0; tried < count; ++tried) {
        at = (at + step + count) % count;
        if (enabled[size_t(at)]) return table[size_t(at)].id;
    }
    return focused;
}

} // namespace

keyOutcome keyOutcomeFor(focusKey key, bool shift, buttonID focused, std::span<const bool> enabled) {
    const int at = positionOf(focused);
    const bool focusedEnabled = at >= 0 && size_t(at) < enabled.size() && enabled[size_t(at)];
    switch (key) {
    case focusKey::tab:
        return {nextEnabled(at, shift ? -1 : 1, focused, enabled), 0};
    case focusKey::enter:
    case focusKey::space:
        return {focused, focusedEnabled ? focused : buttonID(0)};
    case focusKey::escape: {
        const commandRow* command = commandOfChord({focusKey::escape});
        return {focused, command != nullptr ? command->button : buttonID(0)};
    }
    case focusKey::letterC:
    case focusKey::other:
        break;
    }
    return {focused, 0};
}

enabledFlags enabledButtons(const scanView& view) {
    const std::span<const buttonRow> table = buttonTable();
    enabledFlags enabled{std::make_unique<bool[]>(table.size()), table.size()};
    for (size_t i = 0; i < table.size(); ++i)
        enabled.flags[i] = buttonEnabled(table[i].id, view);
    return enabled;
}
