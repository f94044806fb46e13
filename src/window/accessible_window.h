// The window's accessible object (MSAA IAccessible) for screen readers and other assistive
// technologies: the window client with its cards, progress, overall result and three push
// buttons as children (accessible_items.h). oleacc, oleaut32 and ole32 are loaded from the
// system folder on the first request; without them the window answers as it always did.
// Everything here runs on the window thread.
#pragma once

#include <windows.h>

// WM_GETOBJECT: for OBJID_CLIENT puts the object's reference into result and returns true.
// False for any other object, or when the libraries cannot be loaded or the object cannot be
// made: the caller then hands the message to DefWindowProcW.
bool answerGetObject(HWND window, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Tells assistive technologies that the keyboard focus moved to another button
// (EVENT_OBJECT_FOCUS), while the window has the focus.
void announceAccessibleFocus(HWND window);

// Tells assistive technologies which children changed name, value or availability since the
// last call (EVENT_OBJECT_NAMECHANGE, _VALUECHANGE, _STATECHANGE). Does nothing until a client
// has asked for the object.
void announceAccessibleChanges(HWND window);
