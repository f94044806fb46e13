// What pressing one of the three buttons does, whichever way it is pressed: a click, the
// keyboard, or an assistive technology through the window's accessible object.
#pragma once

#include <windows.h>

#include "render/buttons.h"

// Posted by the accessible object's default action, so that the caller in another process gets
// its answer at once and the press runs on the window thread (saving shows a modal message
// box). wParam = the buttonID.
inline constexpr UINT wmPressButton = WM_APP + 3;

// Scan starts a check unless one runs, save saves the report while one exists, close posts
// WM_CLOSE to mainWindow (also during a check); 0 and any other value do nothing.
void pressButton(buttonID id);
