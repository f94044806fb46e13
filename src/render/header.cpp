/*
 * Paints the strip along the top of the window: logo and brand text with its badge at the left,
 * two lines of text ending 26 pixels short of the right edge.
 */
#include "render/fonts.h"
#include "render/logo.h"
#include "render/panels.h"
#include "render/primitives.h"
#include "text/catalogue.h"
#include "view/palette.h"

void drawHeader(HDC dc, int32_t W) {
    if (logo.logoImage != nullptr) {
        drawPNG(dc, logo.logoImage, 26, 18, 66, 66);
    } else {
        drawFallbackLogo(dc, 26, 18, 66);
    }
    drawText(dc, "TONVELO", 108, 18, 420, 48, fonts.fontBrand, colorTextBright, textLineLeft);
    fillRounded(dc, 108, 50, 156, 72, 5, colorProBadge, colorProBadge, 1);
    drawText(dc, "PRO", 108, 50, 156, 72, fonts.fontSmall, colorWhite, textLineCenter);
    // Starting at 430 keeps a long title clear of the brand text, whose rectangle ends at 420; the
    // ellipsis shortens it instead.
    drawText(dc, tr("header_title"), 430, 18, W - 26, 48, fonts.fontHeadline, colorAccentCyan,
             textLineRightEllipsis);
    drawText(dc, tr("header_subtitle"), 430, 50, W - 26, 76, fonts.fontSmall, colorTextMuted,
             textLineRightEllipsis);
}
