#include "render/buttons.h"

#include "check/scan_state.h"
#include "render/fonts.h"
#include "render/palette.h"
#include "render/primitives.h"
#include "text/catalogue.h"

std::vector<buttonRect> buttonRects;
buttonID hoverButton = 0;

void drawButtons(HDC dc, int32_t W, int32_t H) {
    buttonRects = {
        {buttonScan, {34, H - 70, 300, H - 24}},
        {buttonSave, {314, H - 70, 530, H - 24}},
        {buttonClose, {W - 174, H - 70, W - 34, H - 24}},
    };

    bool scanning = false;
    bool hasReport = false;
    {
        readLock guard(scanState.lock);
        scanning = scanState.scanning;
        hasReport = !scanState.report.empty();
    }

    // The scan button keeps its enabled look during a check; its presses are ignored then.
    const std::string labels[3] = {tr(scanning ? "scanning_button" : "scan_button"), tr("save_button"),
                                   tr("close_button")};
    const bool enabled[3] = {true, hasReport, true};
    for (size_t i = 0; i < buttonRects.size(); ++i) {
        const RECT& r = buttonRects[i].R;
        drawButton(dc, r.left, r.top, r.right, r.bottom, labels[i], buttonRects[i].ID, enabled[i],
                   buttonRects[i].ID == buttonScan);
    }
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
