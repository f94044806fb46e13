/*
 * Draws the result cards: cardsToShow picks them from the view's result and scanning flag,
 * cardRect places each by its index, and drawCard paints the background before the accent bar and
 * the texts that lie on it.
 */
#include <memory>

#include "render/fonts.h"
#include "render/panels.h"
#include "render/primitives.h"
#include "text/case_map.h"
#include "view/palette.h"
#include "view/panel_content.h"
#include "view/scan_view.h"

void drawCards(HDC dc, int32_t W, const scanView& view) {
    std::vector<ResultCard> cards = cardsToShow(view.result.get(), view.scanning);

    for (size_t i = 0; i < cards.size(); ++i) {
        const pixelRect r = cardRect(W, i);
        drawCard(dc, r.left, r.top, r.right, r.bottom, cards[i]);
    }
}

// The offsets are fixed, measured from the card's edges. With t = 100 the label takes 111 to 133,
// the value 134 to 165, and the detail starts at 167 and runs to b - 10, so only the detail gains
// room in a taller card.
void drawCard(HDC dc, int32_t l, int32_t t, int32_t r, int32_t b, const ResultCard& card) {
    fillRounded(dc, l, t, r, b, 16, colorCardFill, colorPanelOutline, 1);
    colorRef accent = accentColor(card.State);
    fillRounded(dc, l + 12, t + 13, l + 18, b - 13, 3, accent, accent, 1);
    drawText(dc, toUpperText(card.Label), l + 30, t + 11, r - 15, t + 33, fonts.fontLabel, colorAccentCyan,
             textLineLeftEllipsis);
    drawText(dc, card.Value, l + 30, t + 34, r - 15, t + 65, fonts.fontValue, colorTextBright,
             textLineLeftEllipsis);
    drawText(dc, card.Detail, l + 30, t + 67, r - 15, b - 10, fonts.fontSmall, colorTextMuted,
             textWrapEllipsis);
}
