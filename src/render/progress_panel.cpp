/*
 * Draws the progress panel for one paint. progressFor condenses the scan view into a status text,
 * a percentage and a failure flag, and the bar follows from these alone. The layers go on back to
 * front, since each covers what lies beneath it.
 */
#include "render/fonts.h"
#include "render/panels.h"
#include "render/primitives.h"
#include "view/palette.h"
#include "view/panel_content.h"
#include "view/scan_view.h"

void drawProgress(HDC dc, int32_t W, const scanView& view) {
    progressContent content =
        progressFor(view.scanning, view.progress, view.stage, view.errorText, view.result != nullptr);

    const pixelRect panel = progressPanelRect(W);
    fillRounded(dc, panel.left, panel.top, panel.right, panel.bottom, 16, colorProgressPanelFill,
                colorPanelOutline, 1);
    drawText(dc, content.status, 52, 376, W - 52, 400, fonts.fontBody, colorTextStatus, textLineLeftEllipsis);
    fillRounded(dc, 52, 408, W - 52, 424, 8, colorTrackFill, colorPanelOutline, 1);
    // The bar starts one pixel inside the track, with radius 7 against 8, so the track's outline
    // stays visible. A failed scan gets its red bar even at 0 percent.
    if (content.failed) {
        fillRounded(dc, 53, 409, progressBarRight(W, content.percent), 423, 7, colorAccentRed, colorAccentRed,
                    1);
    } else if (content.percent > 0) {
        drawGradientRounded(dc, 53, 409, progressBarRight(W, content.percent), 423, 7, gradientProgressBar);
    }
    // Drawn last, over the right end of the track and the bar.
    drawText(dc, percentText(content.percent), 52, 407, W - 60, 425, fonts.fontSmall, colorTextBright,
             textLineRight);
}
