// Posting to and invalidating the main window, so that code shared with the native build can
// reach the window. On Windows these are PostMessageW and InvalidateRect; the native build has
// no windows and only reports to the observer.
#pragma once

#include <cstdint>

using windowHandle = uintptr_t; // an HWND on Windows

// Results are not examined: a lost message only delays a repaint. Posting to window 0 (no
// window) only reports to the observer.
void postWindowMessage(windowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Marks the whole client area for repainting, without erasing the background.
void invalidateWindow(windowHandle window);

// Sees every posted message before it is posted; lets tests follow what the worker reports.
using postObserver = void (*)(windowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void setPostObserver(postObserver observer);

// The platform's half of postWindowMessage, after the observer has seen the message:
// PostMessageW on Windows, nothing elsewhere. Call postWindowMessage instead.
void deliverWindowMessage(windowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
