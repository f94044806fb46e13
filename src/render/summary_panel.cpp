#include <memory>

#include "render/fonts.h"
#include "render/panels.h"
#include "render/primitives.h"
#include "text/catalogue.h"
#include "view/palette.h"
#include "view/panel_content.h"
#include "view/scan_view.h"

void drawSummary(HDC dc, int32_t W, int32_t H, const scanView& view) {
    const pixelRect panel = summaryPanelRect(W, H);
    fillRounded(dc, panel.left, panel.top, panel.right, panel.bottom, 18, colorCardFill, colorPanelOutline,
                1);

    summaryContent content = summaryFor(view.result.get(), view.scanning);

    drawText(dc, tr("result"), 54, 466, W - 54, 488, fonts.fontLabel, colorAccentCyan, textLineLeft);
    drawText(dc, content.title, 54, 492, W - 264, 524, fonts.fontHeadline, colorTextBright,
             textLineLeftEllipsis);
    fillRounded(dc, W - 239, 486, W - 54, 524, 19, content.badgeColor, content.badgeColor, 1);
    drawText(dc, content.badge, W - 239, 486, W - 54, 524, fonts.fontSmall, colorLevelBadgeText,
             textLineCenterEllipsis);
    drawText(dc, content.text, 54, 530, W - 54, H - 135, fonts.fontBody, colorTextMuted, textWrap);
    drawText(dc, tr("privacy_line"), 54, H - 124, W - 54, H - 100, fonts.fontSmall, colorTextPrivacy,
             textLineLeftEllipsis);
}
