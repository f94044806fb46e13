// The window thread's live state in one record, and the window's one handle. Everything here is
// touched only on the window thread, so none of it needs a lock.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <cstdint>
#include <vector>

#include "view/accessible_children.h"
#include "view/buttons.h"
#include "view/picture_scale.h"

// The DPI functions of Windows 10 (1607 and later), loaded at run time so that the program still
// starts, at 96 dpi, where they are missing.
struct dpiFunctions {
    bool loadTried = false;
    void* user32 = nullptr; // stays loaded: the window uses it for its whole life anyway
    void* shcore = nullptr;
    decltype(&GetDpiForSystem) forSystem = nullptr;
    decltype(&AdjustWindowRectExForDpi) adjustForDpi = nullptr;
    // shcore's GetDpiForMonitor, declared in a header that MinGW's windows.h does not pull in.
    HRESULT(WINAPI* forMonitor)(HMONITOR monitor, int type, UINT* dpiX, UINT* dpiY) = nullptr;
};

// The libraries of the accessible object, loaded at run time from the system folder only.
struct accessibilityLibraries {
    bool loadTried = false;
    bool ready = false; // libraries loaded and the window thread is a COM apartment
    void* oleacc = nullptr;
    void* oleaut32 = nullptr;
    void* ole32 = nullptr;
    decltype(&CreateStdAccessibleObject) createStandardObject = nullptr;
    decltype(&LresultFromObject) lresultFromObject = nullptr;
    decltype(&SysAllocStringLen) sysAllocStringLen = nullptr;
};

// What assistive technologies have been told: nothing until a client has asked for the object.
struct announcementRecord {
    bool started = false;
    std::vector<accessibleChild> announced; // the children as last announced
};

struct mainWindowRecord {
    // Decided when the window is created and again when it moves to a monitor of another DPI:
    // the display scale (DPI / 96), or less where the window did not fit the work area of its
    // monitor at that scale (see view/screen_fit.h).
    pictureScale scale;
    uint32_t dpi = 96;   // of the monitor the window is on
    buttonID hover = 0;  // the button under the pointer, 0 for none
    size_t hoverRow = 0; // the use row under the pointer (1 to 4), 0 for none
    keyboardFocusRecord focus;
    std::vector<buttonRect> painted; // where the last paint put the buttons; empty before it
    bool mouseTracking = false;      // a leave notification requested and not yet arrived
    announcementRecord announcements;
    accessibilityLibraries accessibility;
    dpiFunctions dpiApi;
};

extern mainWindowRecord mainWindowState;

// The factor by which the window's picture is drawn at another size than laid out: the display
// scale on any screen whose work area holds the window at that scale, less on a smaller one.
// Client pixel = layout pixel x factor, so a button's client rectangle is its painted rectangle
// times this factor.
double clientScale();

// mainWindow as Windows has it, and the one place that sets it.
HWND mainWindowHwnd();
void setMainWindow(HWND window);

// Requests a repaint of the whole client area without erasing the background.
void invalidate(HWND window);
