// The window's buttons as one table: what each one is, what it shows, when it can be pressed,
// where it sits and in which order the keyboard visits it; what pressing it does is its
// command's (view/commands.h). Every other part of the window takes its buttons from here; none
// of them knows how many there are.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "view/commands.h"
#include "view/geometry.h"
#include "view/scan_view.h"

struct buttonRow {
    buttonID id = 0;
    const char* label = "";        // catalogue key of the face text
    const char* runningLabel = ""; // the face text while a check runs
    bool primary = false;          // the gradient face
    // Enabled: drawn as pressable, reached by Tab and the pointer, available to assistive
    // technologies; that is while its command is available, or always where enabledAlways is
    // set (the scan button stays enabled during a check, so that its face does not flicker, but
    // a press then starts nothing).
    bool enabledAlways = false;
    // Place in a W x H picture: top H - 70, bottom H - 24; left and right measured from the left
    // edge, or from the right edge where fromRight is set.
    int32_t left = 0;
    int32_t right = 0;
    bool fromRight = false;
};

// In focus order, which is also the order they are drawn and announced in.
std::span<const buttonRow> buttonTable();

// The row of a button, null for 0 or an unknown id.
const buttonRow* buttonRowOf(buttonID id);

// Where a button sits in a W x H picture.
pixelRect buttonPlace(const buttonRow& row, int32_t W, int32_t H);

// Where a paint put a button.
struct buttonRect {
    buttonID id = 0;
    pixelRect place;
};

// The places of the buttons, in table order, in a W x H picture.
std::vector<buttonRect> buttonLayout(int32_t W, int32_t H);

// What a button shows: its face text and whether it can be pressed.
struct buttonFace {
    buttonID id = 0;
    std::string label;
    bool enabled = false;
    bool primary = false;
};

// Every button's face for one moment of the check, in table order.
std::vector<buttonFace> buttonFacesFor(const scanView& view);

// Whether a press of the button does something at this moment (its command is available); false
// for 0 and unknown ids.
bool buttonActs(buttonID id, const scanView& view);

// Whether the button is enabled at this moment; false for 0 and unknown ids.
bool buttonEnabled(buttonID id, const scanView& view);

// The button or the use row with the keyboard focus, with whether the ring that marks it is
// shown: only once the keyboard has been used, so a window worked with the pointer alone looks as
// it always did. At most one of button and row is set.
struct keyboardFocusRecord {
    buttonID button = 0;
    bool ringShown = false;
    size_t row = 0; // the use row with the focus, 1 to 4; 0 for none
};

// How the buttons and the use rows look beyond the check's state: the button under the pointer
// (0 for none), the keyboard focus and the use row under the pointer (1 to 4; 0 for none).
struct buttonLook {
    buttonID hover = 0;
    keyboardFocusRecord focus;
    size_t hoverRow = 0;
};
