/*
 * Holds the window thread's one state record and converts the main window's handle between HWND
 * and windowHandle.
 */
#include "window/window_state.h"

#include "check/scan_state.h"

mainWindowRecord mainWindowState;

double clientScale() {
    return mainWindowState.scale.factor;
}

HWND mainWindowHwnd() {
    return reinterpret_cast<HWND>(mainWindow);
}

void setMainWindow(HWND window) {
    mainWindow = reinterpret_cast<windowHandle>(window);
}

void invalidate(HWND window) {
    invalidateWindow(reinterpret_cast<windowHandle>(window));
}
