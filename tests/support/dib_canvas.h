// A top-down 32-bit DIB section selected into a memory device context: the one off-screen
// picture the tests paint into, read pixels from, and copy the screen into. Pixels are 0x00RRGGBB,
// row 0 at the top.
#pragma once

#include <windows.h>

#include <cstdint>

struct dibCanvas {
    // The memory device context is compatible with compatibleWith (null: the screen).
    dibCanvas(int32_t W, int32_t H, HDC compatibleWith = nullptr) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = W;
        info.bmiHeader.biHeight = -H; // top-down: row 0 is the top row
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(compatibleWith);
        void* memory = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        bits = static_cast<uint32_t*>(memory);
        previous = SelectObject(dc, bitmap);
    }
    ~dibCanvas() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    dibCanvas(const dibCanvas&) = delete;
    dibCanvas& operator=(const dibCanvas&) = delete;

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    uint32_t* bits = nullptr;
};
