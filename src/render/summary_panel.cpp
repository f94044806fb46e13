/*
 * Draws the panel of the overall result for one paint. The view yields a title, a badge and a
 * text, and possibly use rows; the pointer and the focus then decide which detail goes with them.
 * Without rows, or when there is no detail to show, the summary text is drawn; otherwise the
 * detail lines are stacked in their column. Measuring and stacking share one helper, so
 * detailLinesHeight agrees with what is drawn.
 */
#include <memory>
#include <vector>

#include "render/fonts.h"
#include "render/panels.h"
#include "render/primitives.h"
#include "text/catalogue.h"
#include "text/utf8.h"
#include "view/palette.h"
#include "view/panel_content.h"
#include "view/scan_view.h"

namespace {

colorRef colourOf(detailStyle style) {
    switch (style) {
    case detailStyle::heading:
        return colorTextBright;
    case detailStyle::reason:
        return colorTextStatus;
    case detailStyle::text:
    case detailStyle::note:
        break;
    }
    return colorTextMuted;
}

// The height of one line wrapped in the column: DrawText measures it the way it then draws it.
int32_t lineHeight(HDC dc, const detailLine& line, int32_t width) {
    const std::u16string wide = toUtf16(line.text);
    // DrawTextW measures with the font selected now, so this must be the font drawSummary uses for
    // detail lines. DT_CALCRECT draws nothing and only adjusts the rectangle, whose bottom then
    // gives the wrapped height.
    const HGDIOBJ previous = SelectObject(dc, fonts.fontSmall);
    RECT area{0, 0, width, 0};
    DrawTextW(dc, reinterpret_cast<LPCWSTR>(wide.c_str()), int(wide.size()), &area, textWrap | DT_CALCRECT);
    SelectObject(dc, previous);
    return area.bottom - area.top;
}

// A use row's focus ring: the buttons' cyan ring, held close to the row so that it does not
// cover the rows above and below.
void drawRowFocusRing(HDC dc, const pixelRect& row) {
    drawRoundBorder(dc, row.left - 4, row.top - 1, row.right + 4, row.bottom + 1, 9, colorAccentCyan, 2);
}

} // namespace

int32_t detailLinesHeight(HDC dc, std::span<const detailLine> lines, int32_t width) {
    // No gap is added between lines, just as drawSummary adds none; an empty list gives 0.
    int32_t height = 0;
    for (const detailLine& line : lines)
        height += lineHeight(dc, line, width);
    return height;
}

void drawSummary(HDC dc, int32_t W, int32_t H, const scanView& view, const buttonLook& look) {
    const pixelRect panel = summaryPanelRect(W, H);
    fillRounded(dc, panel.left, panel.top, panel.right, panel.bottom, 18, colorCardFill, colorPanelOutline,
                1);

    const summaryContent content = summaryFor(view);
    const std::vector<useRowContent> rows = useRowsToShow(view);

    drawText(dc, tr("result"), 54, 466, W - 54, 488, fonts.fontLabel, colorAccentCyan, textLineLeft);
    drawText(dc, content.title, 54, 492, W - 264, 524, fonts.fontHeadline, colorTextBright,
             textLineLeftEllipsis);
    // The badge is 38 pixels high, so radius 19 rounds its ends into half circles. The title's
    // rectangle stops 25 pixels before it.
    fillRounded(dc, W - 239, 486, W - 54, 524, 19, content.badgeColor, content.badgeColor, 1);
    drawText(dc, content.badge, W - 239, 486, W - 54, 524, fonts.fontSmall, colorLevelBadgeText,
             textLineCenterEllipsis);
    // Rows count from 1 in the detail and the focus but from 0 in the loop below, hence the
    // comparisons with i + 1; a row of 0 matches none.
    const useDetail detail = detailFor(view, look.hoverRow, look.focus.row);
    for (size_t i = 0; i < rows.size(); ++i) {
        const useRowContent& row = rows[i];
        const useRowPlaces at = useRowPlacesOf(W, i);
        fillRounded(dc, at.dot.left, at.dot.top, at.dot.right, at.dot.bottom, widthOf(at.dot) / 2, row.dot,
                    row.dot, 1);
        // The row whose detail the column shows has its name in the accent colour.
        drawText(dc, row.name, at.name.left, at.name.top, at.name.right, at.name.bottom, fonts.fontButton,
                 detail.row == i + 1 ? colorAccentCyan : colorTextBright, textLineLeftEllipsis);
        drawText(dc, row.rating, at.rating.left, at.rating.top, at.rating.right, at.rating.bottom,
                 fonts.fontBody, colorTextStatus, textLineLeftEllipsis);
        drawText(dc, row.estimateShown, at.estimate.left, at.estimate.top, at.estimate.right,
                 at.estimate.bottom, fonts.fontBody, colorTextMuted, textLineLeftEllipsis);
        // A focused button takes precedence: the row gets its ring only while the button number is
        // 0.
        if (look.focus.ringShown && look.focus.button == 0 && look.focus.row == i + 1)
            drawRowFocusRing(dc, at.row);
    }

    if (rows.empty() || detail.summaryOnly()) {
        const pixelRect text = summaryTextRect(W, H, !rows.empty());
        drawText(dc, content.text, text.left, text.top, text.right, text.bottom,
                 rows.empty() ? fonts.fontBody : fonts.fontSmall, colorTextMuted, textWrapEllipsis);
    } else {
        const pixelRect column = detailTextRect(W, H);
        int32_t top = column.top;
        for (const detailLine& line : detail.lines) {
            // Each line may use the rest of the column, not just its own height, so text too long
            // for the space left is cut at the column's bottom.
            drawText(dc, line.text, column.left, top, column.right, column.bottom, fonts.fontSmall,
                     colourOf(line.style), textWrapEllipsis);
            // The next line starts where this one ended: a line that wraps to a height of 30 moves
            // a top of 600 to 630.
            top += lineHeight(dc, line, widthOf(column));
        }
    }
    drawText(dc, tr("privacy_line"), 54, H - 118, W - 54, H - 98, fonts.fontSmall, colorTextPrivacy,
             textLineLeftEllipsis);
}
