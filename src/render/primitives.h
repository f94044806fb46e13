// The drawing primitives every panel is built from. Each one creates, selects, restores and
// deletes its own GDI objects; only the font set (fonts.h) outlives a call. Coordinates are
// client pixels, right and bottom edges exclusive as GDI treats them. Results of GDI calls are
// not examined: a failed creation yields a null handle and GDI draws nothing for that step.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string_view>

#include "view/color.h"

// The DrawTextW format sets. All carry DT_NOPREFIX, so '&' is drawn literally.
inline constexpr UINT textLineLeft = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
inline constexpr UINT textLineCenter = textLineLeft | DT_CENTER;
inline constexpr UINT textLineRight = textLineLeft | DT_RIGHT;
inline constexpr UINT textLineLeftEllipsis = textLineLeft | DT_END_ELLIPSIS;
inline constexpr UINT textLineCenterEllipsis = textLineCenter | DT_END_ELLIPSIS;
inline constexpr UINT textLineRightEllipsis = textLineRight | DT_END_ELLIPSIS;
inline constexpr UINT textWrap = DT_WORDBREAK | DT_NOPREFIX;
inline constexpr UINT textWrapEllipsis = textWrap | DT_END_ELLIPSIS;

static_assert(textLineLeft == 0x824 && textLineCenter == 0x825 && textLineRight == 0x826);
static_assert(textLineLeftEllipsis == 0x8824 && textLineCenterEllipsis == 0x8825 &&
              textLineRightEllipsis == 0x8826);
static_assert(textWrap == 0x810 && textWrapEllipsis == 0x8810);

// Gradient directions of drawGradientRect.
inline constexpr int32_t gradientLeftToRight = 0;
inline constexpr int32_t gradientTopToBottom = 1; // any value other than 0

void fillRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, colorRef colour);

// Rounded rectangle filled with fill and outlined by a solid pen; the corner ellipse is
// 2 x radius wide and high, so radius = half the side gives a circle.
void fillRounded(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius,
                 colorRef fill, colorRef border, int32_t penWidth);

// Outline only; the inside is left untouched.
void drawRoundBorder(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius,
                     colorRef colour, int32_t penWidth);

// Gradient in one-pixel stripes (columns for gradientLeftToRight, rows otherwise); the first
// stripe has the first stop's colour, the last stripe the last stop's. An empty rectangle or
// an empty stop list draws nothing.
void drawGradientRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t direction,
                      std::span<const colorStop> stops);

// Left-to-right gradient clipped to a rounded rectangle. Afterwards the device context has no
// clipping region at all: the clip is removed, not restored.
void drawGradientRounded(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius,
                         std::span<const colorStop> stops);

// UTF-8 text in the rectangle with one of the format sets above, transparent background.
// An empty text changes nothing in the device context. A NUL inside the text is passed on to
// DrawTextW like any other character (the count, not the terminator, ends the text).
void drawText(HDC dc, std::string_view text, int32_t left, int32_t top, int32_t right, int32_t bottom,
              HFONT font, colorRef colour, UINT format);
