// The few entries of the GDI+ flat interface the logo needs, declared here because gdiplus.dll
// is loaded at run time: a program that imports it statically does not start at all where
// GDI+ is missing, and the window must still come up with the drawn substitute logo.
#pragma once

#include <windows.h>

#include "platform/system_library.h"

// Layout as GDI+ defines it.
struct GdiplusStartupInput {
    UINT32 GdiplusVersion = 1;
    UINT_PTR DebugEventCallback = 0; // a function pointer in GDI+; unused
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

using gdiplusStatus = int; // 0 is Ok
using gdiplusImage = void; // GpImage / GpBitmap, never looked into
using gdiplusGraphics = void;

struct gdiplusFunctions {
    gdiplusStatus(WINAPI* GdiplusStartup)(ULONG_PTR* token, const GdiplusStartupInput* input,
                                          void* output) = nullptr;
    void(WINAPI* GdiplusShutdown)(ULONG_PTR token) = nullptr;
    gdiplusStatus(WINAPI* GdipCreateBitmapFromFile)(const WCHAR* file, gdiplusImage** bitmap) = nullptr;
    gdiplusStatus(WINAPI* GdipDisposeImage)(gdiplusImage* image) = nullptr;
    gdiplusStatus(WINAPI* GdipCreateFromHDC)(HDC dc, gdiplusGraphics** graphics) = nullptr;
    gdiplusStatus(WINAPI* GdipDeleteGraphics)(gdiplusGraphics* graphics) = nullptr;
    gdiplusStatus(WINAPI* GdipDrawImageRectI)(gdiplusGraphics* graphics, gdiplusImage* image, INT x, INT y,
                                              INT width, INT height) = nullptr;
};

// An entry of a loaded module as the entry's own type (systemFunction for an HMODULE).
template <typename function> void resolveProc(HMODULE module, const char* name, function& entry) {
    systemFunction(module, name, entry);
}
