#include "render/buttons.h"

#include "check/scan_state.h"
#include "render/fonts.h"
#include "render/palette.h"
#include "render/primitives.h"
#include "text/catalogue.h"

std::vector<buttonRect> buttonRects;
buttonID hoverButton = 0;
keyboardFocusRecord keyboardFocus;

std::vector<buttonRect> buttonLayout(int32_t W, int32_t H) {
    return {
        {buttonScan, {34, H - 70, 300, H - 24}},
        {buttonSave, {314, H - 70, 530, H - 24}},
        {buttonClose, {W - 174, H - 70, W - 34, H - 24}},
    };
}

std::array<buttonFace, 3> buttonFacesFor(bool scanning, bool hasReport) {
    // The scan button keeps its enabled look during a check; its presses are ignored then.
    return {{{tr(scanning ? "scanning_button" : "scan_button"), true},
             {tr("save_button"), hasReport},
             {tr("close_button"), true}}};
}

std::array<buttonFace, 3> buttonFacesNow() {
    bool scanning = false;
    bool hasReport = false;
    {
        readLock guard(scanState.lock);
        scanning = scanState.scanning;
        hasReport = !scanState.report.empty();
    }
    return buttonFacesFor(scanning, hasReport);
}

void drawButtons(HDC dc, int32_t W, int32_t H) {
    buttonRects = buttonLayout(W, H);
    const std::array<buttonFace, 3> faces = buttonFacesNow();
    for (size_t i = 0; i < buttonRects.size(); ++i) {
        const RECT& r = buttonRects[i].R;
        const buttonID id = buttonRects[i].ID;
        drawButton(dc, r.left, r.top, r.right, r.bottom, faces[i].label, id, faces[i].enabled,
                   id == buttonScan);
        if (keyboardFocus.ringShown && keyboardFocus.button == id && faces[i].enabled) drawFocusRing(dc, r);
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
