/*
 * Creates and deletes the GDI fonts that drawing code takes from the global fonts. They are usable
 * only between createFonts and deleteFonts.
 */
#include "render/fonts.h"

#include "text/utf8.h"

fontSet fonts;

namespace {
constexpr std::string_view fontFace = "Segoe UI";
}

// A negative height asks GDI for the character height without internal leading, a positive one for
// the cell height. The caller owns the returned font, which is null on failure.
HFONT createFont(int32_t height, int32_t weight, std::string_view face) {
    std::u16string wideFace = toUtf16(face);
    return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, 0,
                       reinterpret_cast<LPCWSTR>(wideFace.c_str()));
}

// Overwrites the handles without deleting them, so earlier fonts must go through deleteFonts
// first.
void createFonts() {
    fonts.fontBrand = createFont(-21, 900, fontFace);
    fonts.fontHeadline = createFont(-20, 750, fontFace);
    fonts.fontLabel = createFont(-12, 800, fontFace);
    fonts.fontValue = createFont(-17, 700, fontFace);
    fonts.fontBody = createFont(-14, 450, fontFace);
    fonts.fontSmall = createFont(-11, 600, fontFace);
    fonts.fontButton = createFont(-14, 700, fontFace);
}

void deleteFonts() {
    // A font added to createFonts must be added here too, or it is never deleted.
    for (HFONT font : {fonts.fontBrand, fonts.fontHeadline, fonts.fontLabel, fonts.fontValue, fonts.fontBody,
                       fonts.fontSmall, fonts.fontButton}) {
        if (font != nullptr) {
            DeleteObject(font);
        }
    }
}
