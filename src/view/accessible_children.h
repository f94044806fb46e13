// What the window tells assistive technologies: its children, with the texts the panels draw,
// and every decision about them (which child a point or a navigation step reaches, a child's
// states, which child has the focus, what changed since the last announcement). The roles,
// states and navigation directions carry the values MSAA gives them, so the window's accessible
// object passes them on as they are.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "view/buttons.h"
#include "view/panel_content.h"
#include "view/scan_view.h"

inline constexpr int32_t roleStaticText = 0x29;  // ROLE_SYSTEM_STATICTEXT
inline constexpr int32_t rolePushButton = 0x2B;  // ROLE_SYSTEM_PUSHBUTTON
inline constexpr int32_t roleProgressBar = 0x30; // ROLE_SYSTEM_PROGRESSBAR

inline constexpr int32_t stateUnavailable = 0x1;    // STATE_SYSTEM_UNAVAILABLE
inline constexpr int32_t stateFocused = 0x4;        // STATE_SYSTEM_FOCUSED
inline constexpr int32_t stateReadOnly = 0x40;      // STATE_SYSTEM_READONLY
inline constexpr int32_t stateHotTracked = 0x80;    // STATE_SYSTEM_HOTTRACKED
inline constexpr int32_t stateFocusable = 0x100000; // STATE_SYSTEM_FOCUSABLE

// Child ids: 0 is the window client itself (CHILDID_SELF), the children count from 1.
inline constexpr long childSelf = 0;

struct accessibleChild {
    int32_t role = 0;
    std::string name;
    std::string value;     // empty for the buttons
    buttonID button = 0;   // the button this child is, 0 for a panel
    bool available = true; // false for a disabled button
    pixelRect place;       // where it is drawn, in picture coordinates
    size_t row = 0;        // the use row this child is (1 to 4), 0 for anything else
};

// The children in reading order: the cards (static texts named by their label, valued by their
// value and detail), the progress panel (a progress bar named by its status line, valued by the
// shown percentage), the overall result (a static text named by its caption, valued by title,
// badge and text), after a successful check the four uses (static texts named by the use, valued
// by rating, estimate and what limits the use), then the buttons of the table (push buttons named by their
// face texts), where the last paint put them (painted); buttons not listed sit where a paint of the picture's
// size puts them.
std::vector<accessibleChild> accessibleChildren(const scanView& view, int32_t W, int32_t H,
                                                std::span<const buttonRect> painted);

// The child id of a button among children; childSelf for none.
long childOfButton(std::span<const accessibleChild> children, buttonID id);

// The child whose place holds a picture point (left and top edges inside, right and bottom
// outside), the last listed where places nest (a use row in the result panel); childSelf for none.
long childAt(std::span<const accessibleChild> children, int32_t x, int32_t y);

// Navigation directions as MSAA numbers them (NAVDIR_...).
inline constexpr long navigateNext = 5;
inline constexpr long navigatePrevious = 6;
inline constexpr long navigateFirstChild = 7;
inline constexpr long navigateLastChild = 8;

// Where a navigation step from child from (childSelf for the client) leads among count children:
// a child id, 0 where it leads nowhere, or -1 where the client's own navigation answers (a step
// from the client other than to its first or last child).
long navigationTarget(long direction, long from, long count);

// The states of a child: a panel is read-only; a use row read-only and focusable, focused while
// it is focusedRow and the window has the focus; a disabled button unavailable; an enabled one
// focusable, focused while it has the keyboard focus and the window has the focus, hot-tracked
// while the pointer is over it.
int32_t childState(const accessibleChild& child, buttonID focused, bool windowHasFocus, buttonID hovered,
                   size_t focusedRow = 0);

// The focused button's child while that button is enabled, or the focused use row's child while
// that row is shown, else childSelf.
long focusedChild(std::span<const accessibleChild> children, buttonID focused, size_t focusedRow = 0);

// Whether a child can take the keyboard focus (an enabled button or a use row).
bool takesFocus(const accessibleChild& child);

// The name of a child's default action in the window's language; empty for a child without one.
std::string defaultActionOf(const accessibleChild& child);

// What changed in one child between two announcements.
struct childChange {
    long child = 0;
    bool name = false;
    bool value = false;
    bool state = false; // availability
};

// The children whose name, value or availability differ: panels compared by position, buttons by
// their id (the use rows that come and go move them). A child with no counterpart is new and left
// out: the window announces a changed number of children as a whole.
std::vector<childChange> changesBetween(std::span<const accessibleChild> was,
                                        std::span<const accessibleChild> now);
