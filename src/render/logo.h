// The header logo: the PNG of the program's 256 px icon shown through GDI+, or a substitute
// drawn with GDI when GDI+ cannot be loaded or started or the image cannot be decoded.
// Everything here runs on the window's thread; the record is written only before the window
// exists and after it is gone.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "render/gdiplus_flat.h"

struct logoRecord {
    HMODULE module = nullptr; // gdiplus.dll, loaded at run time
    gdiplusFunctions api;
    ULONG_PTR gdiplusToken = 0;        // 0 while GDI+ is not started
    gdiplusImage* logoImage = nullptr; // the loaded logo; null for the substitute
    std::string logoTempPath;          // the logo file handed to GDI+; empty until written
};

extern logoRecord logo;

// The logo's PNG (256 x 256 RGBA): the 256 px entry of the executable's own icon group, so the
// picture is stored once. Empty when the executable has no such icon.
std::string_view logoPNG();

// Starts GDI+ and loads the logo. Returns the empty text, or the error: the library could not
// be loaded, "GDI+ start failed: %d", the temporary file's write error, or "logo load failed: %d".
// Whatever it returns, start-up goes on; without an image the header draws the substitute.
std::string initGDIPlusAndLogo();
// The same with another library in place of gdiplus.dll, so that tests can take the path where
// GDI+ is missing.
std::string initGDIPlusAndLogoFrom(std::string_view library);

// Draws a GDI+ image scaled into the rectangle; draws nothing when GDI+ cannot draw on dc.
void drawPNG(HDC dc, gdiplusImage* image, int32_t x, int32_t y, int32_t width, int32_t height);

// The substitute logo: a ringed circle with six coloured bars, in a square of the given size.
void drawFallbackLogo(HDC dc, int32_t x, int32_t y, int32_t size);

// Releases the image, shuts GDI+ down, removes the temporary file (again) and unloads GDI+.
void shutdownGDIPlus();
