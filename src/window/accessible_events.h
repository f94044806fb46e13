// Telling assistive technologies what changed in the window: the keyboard focus and the
// children's names, values and availability. Nothing is announced until a client has asked for
// the window's accessible object. Everything here runs on the window thread.
#pragma once

#include <windows.h>

#include "view/scan_view.h"

// A client has the object: from now on changes are announced against the children as they are
// now.
void startAnnouncing(HWND window);

// Tells assistive technologies that the keyboard focus moved to another button
// (EVENT_OBJECT_FOCUS), while the window has the focus; view is the moment the move was decided for.
void announceAccessibleFocus(HWND window, const scanView& view);

// Tells assistive technologies which children changed name, value or availability since the
// last call (EVENT_OBJECT_NAMECHANGE, _VALUECHANGE, _STATECHANGE). Does nothing until a client
// has asked for the object.
void announceAccessibleChanges(HWND window);
