#include "render/buttons.h"

#include "render/fonts.h"
#include "render/primitives.h"
#include "view/palette.h"

std::vector<buttonRect> buttonRects;

std::vector<buttonRect> buttonLayout(int32_t W, int32_t H) {
    std::vector<buttonRect> layout;
    for (const buttonRow& row : buttonTable()) {
        const panelRect r = buttonPlace(row, W, H);
        layout.push_back({row.id, {r.left, r.top, r.right, r.bottom}});
    }
    return layout;
}

void drawButtons(HDC dc, int32_t W, int32_t H) {
    buttonRects = buttonLayout(W, H);
    const std::vector<buttonFace> faces = buttonFacesFor(readScanView());
    for (size_t i = 0; i < buttonRects.size() && i < faces.size(); ++i) {
        const RECT& r = buttonRects[i].R;
        const buttonFace& face = faces[i];
        drawButton(dc, r.left, r.top, r.right, r.bottom, face.label, face.id, face.enabled, face.primary);
        if (keyboardFocus.ringShown && keyboardFocus.button == face.id && face.enabled) drawFocusRing(dc, r);
    }
}

void drawFocusRing(HDC dc, const RECT& button) {
    // Outside the button, so that it never hides the hover outline or the label, and in the
    // cyan of the header title and the hover outline, which stands out on the dark background.
    drawRoundBorder(dc, button.left - 4, button.top - 4, button.right + 4, button.bottom + 4, 17,
                    colorAccentCyan, 2);
}

void drawButton(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, std::string_view label,
                buttonID id, bool enabled, bool primary) {
    bool hovered = enabled && hoverButton == id;
    if (primary) {
        if (enabled) {
            drawGradientRounded(dc, left, top, right, bottom, 13, gradientPrimaryButton);
        } else {
            drawGradientRounded(dc, left, top, right, bottom, 13, gradientPrimaryButtonDisabled);
        }
        drawRoundBorder(dc, left, top, right, bottom, 13, hovered ? colorAccentCyan : colorWhite, 1);
    } else if (!enabled) {
        fillRounded(dc, left, top, right, bottom, 13, colorButtonDisabledFill, colorButtonDisabledOutline, 1);
    } else if (hovered) {
        fillRounded(dc, left, top, right, bottom, 13, colorButtonHoverFill, colorAccentViolet, 1);
    } else {
        fillRounded(dc, left, top, right, bottom, 13, colorTrackFill, colorButtonOutline, 1);
    }
    drawText(dc, label, left, top, right, bottom, fonts.fontButton,
             enabled ? colorTextBright : colorTextDisabled, textLineCenterEllipsis);
}
