// What pressing a button does, whichever way it is pressed: a click, the keyboard, or an
// assistive technology through the window's accessible object. The button table
// (view/buttons.h) says when a press acts and which action it is; this carries it out.
#pragma once

#include <windows.h>

#include "view/buttons.h"

// Posted by the accessible object's default action, so that the caller in another process gets
// its answer at once and the press runs on the window thread (saving shows a modal message
// box). wParam = the buttonID.
inline constexpr UINT wmPressButton = WM_APP + 3;

// Carries out the button's action while the table says a press acts: start a check, save the
// report, post WM_CLOSE to mainWindow; 0 and unknown ids do nothing.
void pressButton(buttonID id);
