// What the focus keys do: Tab and Shift+Tab move the focus over the enabled buttons in table
// order and then over the use rows while they are shown (wrapping round), Enter and Space press
// the focused button, Esc presses the button of the command Esc invokes (Close). A pure decision;
// view/input.h takes it into the decision about a whole key press.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "view/buttons.h"

struct keyOutcome {
    buttonID focus = 0;  // the focused button afterwards, 0 for none
    buttonID press = 0;  // the button the key presses, 0 for none
    size_t focusRow = 0; // the focused use row afterwards (1 to rows), 0 for none
};

// What a key does. enabled holds one flag per button of buttonTable(), in its order; rows is the
// number of use rows shown (0 while there are none) and focusedRow the row with the focus (0 for
// none; a row no longer shown counts as none). The focus stops are the enabled buttons, then the
// rows 1 to rows. Tab from no focus goes to the first stop and Shift+Tab to the last; from a stop
// they go to the next or the previous one, wrapping round, also when the focused button has been
// disabled since. Enter and Space press the focused button only while it is enabled, and do
// nothing on a row; Esc always presses close. Focus stays where it is when there is no stop;
// other keys change nothing.
keyOutcome keyOutcomeFor(focusKey key, bool shift, buttonID focused, std::span<const bool> enabled,
                         size_t rows = 0, size_t focusedRow = 0);

// The enabled flags keyOutcomeFor takes, for one moment of the check (a std::vector<bool> holds
// no bools to point at).
struct enabledFlags {
    std::unique_ptr<bool[]> flags;
    size_t count = 0;
    std::span<const bool> all() const { return {flags.get(), count}; }
};
enabledFlags enabledButtons(const scanView& view);
