#include "check/scan_state.h"
#include "render/fonts.h"
#include "render/panel_content.h"
#include "render/panels.h"
#include "render/primitives.h"

namespace {
constexpr colorStop barStops[] = {{36, 124, 255}, {120, 76, 255}, {255, 44, 168}, {255, 123, 25}};
}

void drawProgress(HDC dc, int32_t W) {
    bool scanning = false;
    int64_t progress = 0;
    std::string stage;
    std::string errorText;
    bool hasResult = false;
    {
        readLock guard(scanState.lock);
        scanning = scanState.scanning;
        progress = scanState.progress;
        stage = scanState.stage;
        errorText = scanState.errorText;
        hasResult = scanState.result != nullptr;
    }
    progressContent content = progressFor(scanning, progress, stage, errorText, hasResult);

    const panelRect panel = progressPanelRect(W);
    fillRounded(dc, panel.left, panel.top, panel.right, panel.bottom, 16, rgb(7, 16, 32), rgb(35, 55, 90), 1);
    drawText(dc, content.status, 52, 376, W - 52, 400, fonts.fontBody, rgb(220, 228, 244),
             textLineLeftEllipsis);
    fillRounded(dc, 52, 408, W - 52, 424, 8, rgb(17, 26, 51), rgb(35, 55, 90), 1);
    if (content.percent > 0) {
        drawGradientRounded(dc, 53, 409, progressBarRight(W, content.percent), 423, 7, barStops);
    }
    // Drawn last, over the right end of the track and the bar.
    drawText(dc, percentText(content.percent), 52, 407, W - 60, 425, fonts.fontSmall, rgb(247, 249, 255),
             textLineRight);
}
