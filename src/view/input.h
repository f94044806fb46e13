// One decision per input event: the window decodes a key press or a click into a portable record,
// reads the scan state once, and asks here what follows (the focus and its ring, a repaint, the
// command to run); then it applies the answer. Nothing here touches Windows or shared state.
#pragma once

#include <span>

#include "view/buttons.h"
#include "view/commands.h"
#include "view/geometry.h"
#include "view/keyboard.h"

struct inputOutcome {
    bool handled = false;            // the event is ours, else the default handling has it
    keyboardFocusRecord focus;       // the focus and its ring afterwards
    bool repaint = false;            // the ring appeared around a button or a use row, or moved
    commandID run = commandID::none; // available at the moment decided for
};

// The enabled button whose painted place holds a picture point (left and top edges inside, right
// and bottom outside); 0 for none and for a disabled button.
buttonID buttonAt(std::span<const buttonRect> painted, pixelPoint at, const scanView& view);

// A key press. A command's own chord (Ctrl+C copies, silently: no ring, no repaint) runs that
// command; a focus key (view/keyboard.h, over the buttons and the use rows shown) first shows the
// ring, then moves the focus or presses; any other key is not handled.
inputOutcome keyDownOutcome(const keyInput& key, const keyboardFocusRecord& focus, const scanView& view);

// A click of the left button at a picture point: the button hit takes the keyboard focus, as a
// Windows button does (the ring shows it only once the keyboard has been used), and its command
// runs while available. A click elsewhere, a use row included, leaves the focus where it is.
inputOutcome pointerOutcome(pixelPoint at, std::span<const buttonRect> painted,
                            const keyboardFocusRecord& focus, const scanView& view);

// A press of a button by other means (an assistive technology): its command while available.
commandID pressOutcome(buttonID id, const scanView& view);
