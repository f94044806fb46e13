/*
 * Draws the row of buttons by joining two lists by index: the rectangles from buttonLayout and the
 * faces (label, id, enabled, primary) that the view calls for. Hover and focus are matched by the
 * face's id, not by its position. Each button is painted as fill and outline first, then its
 * label, then the focus ring if it has one.
 */
#include "render/buttons.h"

#include "render/fonts.h"
#include "render/primitives.h"
#include "view/palette.h"

std::vector<buttonRect> drawButtons(HDC dc, int32_t W, int32_t H, const scanView& view,
                                    const buttonLook& look) {
    std::vector<buttonRect> placed = buttonLayout(W, H);
    const std::vector<buttonFace> faces = buttonFacesFor(view);
    // Stops at the shorter list, so neither is read past its end. The returned list is still the
    // whole layout, including a rectangle for which no face was drawn.
    for (size_t i = 0; i < placed.size() && i < faces.size(); ++i) {
        const pixelRect& r = placed[i].place;
        const buttonFace& face = faces[i];
        drawButton(dc, r.left, r.top, r.right, r.bottom, face.label, look.hover == face.id, face.enabled,
                   face.primary);
        if (look.focus.ringShown && look.focus.button == face.id && face.enabled) drawFocusRing(dc, r);
    }
    return placed;
}

// A button from 100 to 200 gets a ring from 96 to 204, so the picture needs that margin around
// each button.
void drawFocusRing(HDC dc, const pixelRect& button) {
    // Outside the button, so that it never hides the hover outline or the label, and in the
    // cyan of the header title and the hover outline, which stands out on the dark background.
    drawRoundBorder(dc, button.left - 4, button.top - 4, button.right + 4, button.bottom + 4, 17,
                    colorAccentCyan, 2);
}

void drawButton(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, std::string_view label,
                bool hovered, bool enabled, bool primary) {
    // Settles the hover question once: in the branches below, hovered implies enabled.
    hovered = hovered && enabled;
    if (primary) {
        if (enabled) {
            drawGradientRounded(dc, left, top, right, bottom, 13, gradientPrimaryButton);
        } else {
            drawGradientRounded(dc, left, top, right, bottom, 13, gradientPrimaryButtonDisabled);
        }
        // On a primary button hovering changes only this outline; the gradient stays the same.
        drawRoundBorder(dc, left, top, right, bottom, 13, hovered ? colorAccentCyan : colorWhite, 1);
    } else if (!enabled) {
        fillRounded(dc, left, top, right, bottom, 13, colorButtonDisabledFill, colorButtonDisabledOutline, 1);
    } else if (hovered) {
        fillRounded(dc, left, top, right, bottom, 13, colorButtonHoverFill, colorAccentViolet, 1);
    } else {
        fillRounded(dc, left, top, right, bottom, 13, colorTrackFill, colorButtonOutline, 1);
    }
    // Drawn last, because the fill would cover it. An over-long label is cut with an ellipsis.
    drawText(dc, label, left, top, right, bottom, fonts.fontButton,
             enabled ? colorTextBright : colorTextDisabled, textLineCenterEllipsis);
}
