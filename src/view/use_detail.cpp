#include "view/use_detail.h"

#include "evaluation/estimate.h"
#include "view/panel_content.h"

size_t detailRowFor(const scanView& view, size_t hoveredRow, size_t focusedRow) {
    const size_t shown = useRowsShown(view);
    if (hoveredRow >= 1 && hoveredRow <= shown) return hoveredRow;
    if (focusedRow >= 1 && focusedRow <= shown) return focusedRow;
    for (size_t i = 0; i < shown; ++i)
        if (view.answer->uses[i].rating != ratingGood) return i + 1;
    return 0;
}

useDetail detailFor(const scanView& view, size_t hoveredRow, size_t focusedRow) {
    useDetail detail;
    if (useRowsShown(view) == 0) return detail;
    detail.row = detailRowFor(view, hoveredRow, focusedRow);
    if (detail.row == 0) {
        detail.lines.push_back({view.answer->summary, detailStyle::text});
    } else {
        // The row's own texts, so that the column and the row cannot disagree. The row itself is
        // marked as the one shown, so the column needs no heading of its name.
        const useRowContent row = useRowsToShow(view)[detail.row - 1];
        detail.lines.push_back({view.answer->uses[detail.row - 1].estimateWithRange, detailStyle::heading});
        if (!row.limit.empty()) detail.lines.push_back({row.limit, detailStyle::reason});
    }
    if (ranWhileBusy(*view.result)) detail.lines.push_back({busyNote(*view.result), detailStyle::note});
    return detail;
}
