#include "render/primitives.h"

#include "render/gdi_scoped.h"
#include "text/utf8.h"

void fillRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, colorRef colour) {
    scopedGdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    RECT area{left, top, right, bottom};
    FillRect(dc, &area, brush.get());
}

void fillRounded(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius,
                 colorRef fill, colorRef border, int32_t penWidth) {
    scopedGdiObject<HBRUSH> brush(CreateSolidBrush(fill));
    scopedGdiObject<HPEN> pen(CreatePen(PS_SOLID, penWidth, border));
    scopedSelect brushSelection(dc, brush.get());
    scopedSelect penSelection(dc, pen.get());
    RoundRect(dc, left, top, right, bottom, 2 * radius, 2 * radius);
}

void drawRoundBorder(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius,
                     colorRef colour, int32_t penWidth) {
    // The stock hollow brush is shared by the whole system and never deleted.
    scopedGdiObject<HPEN> pen(CreatePen(PS_SOLID, penWidth, colour));
    scopedSelect brushSelection(dc, GetStockObject(NULL_BRUSH));
    scopedSelect penSelection(dc, pen.get());
    RoundRect(dc, left, top, right, bottom, 2 * radius, 2 * radius);
}

void drawGradientRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t direction,
                      std::span<const colorStop> stops) {
    bool columns = direction == gradientLeftToRight;
    int32_t n = columns ? right - left : bottom - top;
    if (n <= 0 || stops.empty()) {
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        double t = double(i) / double(max32(n - 1, 1));
        colorRef colour = rgb(interpolateColors(stops, t));
        if (columns) {
            fillRect(dc, left + i, top, left + i + 1, bottom, colour);
        } else {
            fillRect(dc, left, top + i, right, top + i + 1, colour);
        }
    }
}

void drawGradientRounded(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius,
                         std::span<const colorStop> stops) {
    // One pixel wider and higher than the rectangle: a region excludes its right and bottom
    // edges, RoundRect outlines include them. A clipping region is in device pixels, which the
    // world transform of a scaled picture (paintScaled) does not reach, so the corners and the
    // corner size go through the device context's mapping here; unscaled, it changes nothing.
    POINT corners[3] = {{left, top}, {right + 1, bottom + 1}, {left + 2 * radius, top + 2 * radius}};
    LPtoDP(dc, corners, 3);
    scopedGdiObject<HRGN> region(CreateRoundRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y,
                                                    corners[2].x - corners[0].x,
                                                    corners[2].y - corners[0].y));
    SelectClipRgn(dc, region.get());
    drawGradientRect(dc, left, top, right, bottom, gradientLeftToRight, stops);
    SelectClipRgn(dc, nullptr);
}

void drawText(HDC dc, std::string_view text, int32_t left, int32_t top, int32_t right, int32_t bottom,
              HFONT font, colorRef colour, UINT format) {
    if (text.empty()) {
        return;
    }
    std::u16string wide = toUtf16(text);
    scopedSelect fontSelection(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT area{left, top, right, bottom};
    DrawTextW(dc, reinterpret_cast<LPCWSTR>(wide.c_str()), int(wide.size()), &area, format);
}
