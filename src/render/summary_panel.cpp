#include <memory>
#include <vector>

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

    const summaryContent content = summaryFor(view);
    const std::vector<useRowContent> rows = useRowsToShow(view);

    drawText(dc, tr("result"), 54, 466, W - 54, 488, fonts.fontLabel, colorAccentCyan, textLineLeft);
    drawText(dc, content.title, 54, 492, W - 264, 524, fonts.fontHeadline, colorTextBright,
             textLineLeftEllipsis);
    fillRounded(dc, W - 239, 486, W - 54, 524, 19, content.badgeColor, content.badgeColor, 1);
    drawText(dc, content.badge, W - 239, 486, W - 54, 524, fonts.fontSmall, colorLevelBadgeText,
             textLineCenterEllipsis);
    for (size_t i = 0; i < rows.size(); ++i) {
        const useRowContent& row = rows[i];
        const useRowPlaces at = useRowPlacesOf(W, i);
        fillRounded(dc, at.dot.left, at.dot.top, at.dot.right, at.dot.bottom, widthOf(at.dot) / 2, row.dot,
                    row.dot, 1);
        drawText(dc, row.name, at.name.left, at.name.top, at.name.right, at.name.bottom, fonts.fontButton,
                 colorTextBright, textLineLeftEllipsis);
        drawText(dc, row.rating, at.rating.left, at.rating.top, at.rating.right, at.rating.bottom,
                 fonts.fontBody, colorTextStatus, textLineLeftEllipsis);
        drawText(dc, row.estimateShown, at.estimate.left, at.estimate.top, at.estimate.right,
                 at.estimate.bottom, fonts.fontBody, colorTextMuted, textLineLeftEllipsis);
    }
    const pixelRect text = summaryTextRect(W, H, !rows.empty());
    drawText(dc, content.text, text.left, text.top, text.right, text.bottom,
             rows.empty() ? fonts.fontBody : fonts.fontSmall, colorTextMuted, textWrapEllipsis);
    drawText(dc, tr("privacy_line"), 54, H - 118, W - 54, H - 98, fonts.fontSmall, colorTextPrivacy,
             textLineLeftEllipsis);
}
