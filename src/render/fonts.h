// The fixed font set: created once at start-up, before the window exists, and deleted once
// after the message loop has ended. Every paint reads it; nothing writes it in between.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

struct fontSet {
    HFONT fontBrand = nullptr;    // brand text in the header
    HFONT fontHeadline = nullptr; // header title; title of the overall result
    HFONT fontLabel = nullptr;    // card labels; caption of the overall-result panel
    HFONT fontValue = nullptr;    // card values
    HFONT fontBody = nullptr;     // progress status line; text of the overall result
    HFONT fontSmall = nullptr;    // badges, subtitle, card details, percentage, privacy line
    HFONT fontButton = nullptr;   // button labels
};

extern fontSet fonts;

// A new font of the face (UTF-8); a negative height is the character height in pixels.
// Returns null when GDI cannot create it.
HFONT createFont(int32_t height, int32_t weight, std::string_view face);

void createFonts();
// Deletes every font that was created; the handles are left as they are, since nothing draws
// after this.
void deleteFonts();
