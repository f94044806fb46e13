// The window's accessible object (MSAA IAccessible) for screen readers and other assistive
// technologies: the window client with its cards, progress, overall result and push buttons as
// children. view/accessible_children.h decides every answer; this object only translates them
// into COM. oleacc, oleaut32 and ole32 are loaded from the system folder on the first request;
// without them the window answers as it always did.
// Everything here runs on the window thread.
#pragma once

#include <windows.h>

// WM_GETOBJECT: for OBJID_CLIENT puts the object's reference into result and returns true.
// False for any other object, or when the libraries cannot be loaded or the object cannot be
// made: the caller then hands the message to DefWindowProcW.
bool answerGetObject(HWND window, WPARAM wParam, LPARAM lParam, LRESULT& result);
