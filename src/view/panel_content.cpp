/*
 * Works out what the panels contain and where they sit, from the scan view and the picture size.
 * The content functions choose texts and colours by state, and the rectangle functions use fixed
 * offsets that have to agree with one another. useRowsShown decides whether use rows exist; the
 * pointer test, the row contents and the keyboard focus all rely on it, so they agree on the
 * count.
 */
#include "view/panel_content.h"

#include "evaluation/cards.h"
#include "text/catalogue.h"
#include "text/format.h"
#include "view/palette.h"

// A result takes precedence even while scanning is set; the placeholder texts go only onto the
// default cards.
std::vector<ResultCard> cardsToShow(const HardwareResult* result, bool scanning) {
    if (result != nullptr) {
        return result->Cards;
    }
    std::vector<ResultCard> cards = defaultCards();
    if (scanning) {
        for (ResultCard& card : cards) {
            card.Value = tr("checking");
            card.Detail = tr("please_wait");
            card.State = cardNeutral;
        }
    }
    return cards;
}

pixelRect cardRect(int32_t W, size_t i) {
    // 96 is the two side margins of 34 plus two gaps of 14. At W = 1000 c is 301, and card 4
    // (column 1, row 1) spans 349 to 650 across and 252 to 364 down.
    const int32_t c = (W - 96) / 3;
    const int32_t column = int32_t(i % 3);
    const int32_t row = int32_t(i / 3);
    const int32_t left = 34 + column * (c + 14);
    const int32_t top = 126 + row * 126;
    return {left, top, left + c, top + 112};
}

pixelRect progressPanelRect(int32_t W) {
    return {34, 366, W - 34, 438};
}

pixelRect summaryPanelRect(int32_t W, int32_t H) {
    // Starts 14 below the progress panel and ends 20 above the buttons, whose top is H - 70. At H
    // = 542 or less the rectangle is empty.
    return {34, 452, W - 34, H - 90};
}

colorRef accentColor(int64_t state) {
    switch (state) {
    case cardOK:
        return colorAccentGreen;
    case cardWarning:
        return colorAccentYellow;
    case cardCritical:
        return colorAccentRed;
    default:
        // A state other than the three above gets the neutral violet.
        return colorAccentViolet;
    }
}

colorRef levelColor(int64_t level) {
    switch (level) {
    case levelLimited:
        return colorAccentYellow;
    case levelGood:
        return colorAccentCyan;
    case levelExcellent:
        return colorAccentGreen;
    default:
        // Unlike accentColor, an unlisted value gets red here, the same as the lowest rating
        // would.
        return colorAccentRed;
    }
}

progressContent progressFor(bool scanning, int64_t progress, const std::string& stage,
                            const std::string& errorText, bool hasResult) {
    progressContent content;
    // A running check hides an earlier error or result, and an error hides a result. summaryFor
    // orders the last two the other way, so with both present the status reports the failure while
    // the summary shows the result.
    if (scanning) {
        content.status = stage;
    } else if (!errorText.empty()) {
        content.status = tr("failed") + ": " + errorText;
    } else if (hasResult) {
        content.status = tr("finished");
    } else {
        content.status = tr("ready");
    }
    // Only a finished check without an error is forced to 100; a failed one keeps the progress it
    // had reached.
    content.percent = (!scanning && hasResult && errorText.empty()) ? 100 : progress;
    content.failed = !scanning && !errorText.empty();
    return content;
}

std::string percentText(int64_t percent) {
    return format("%d %%", {percent});
}

int32_t progressBarRight(int32_t W, int64_t percent) {
    // The bar runs from 53 to at most W - 53 at 100 percent. At W = 1000, 50 percent gives w = 447
    // and a right edge of 500; at 0 percent the minimum width of 8 still shows a stub up to 61.
    int32_t w = int32_t(double(W - 106) * double(percent) / 100.0);
    return 53 + max32(w, 8);
}

summaryContent summaryFor(const scanView& view) {
    if (view.scanning) {
        return {tr("analysis_running"), tr("checking"), tr("analysis_running_detail"), colorAccentCyan};
    }
    if (view.result != nullptr) {
        // The summary of the answer, when there is one, replaces the result's own; title, badge
        // and level still come from the result.
        const std::string& text = view.answer ? view.answer->summary : view.result->Summary;
        return {view.result->Title, view.result->Badge, text, levelColor(view.result->Level)};
    }
    if (!view.errorText.empty()) {
        std::string text = view.errorText;
        const std::string hint = failureHint(view.failure);
        // The hint goes on its own line; failureNone gives an empty one, and then no line break is
        // added.
        if (!hint.empty()) text.append("\n").append(hint);
        return {tr("failed"), tr("not_checked"), text, colorAccentViolet};
    }
    return {tr("summary_initial"), tr("not_checked"), tr("summary_initial_detail"), colorAccentViolet};
}

std::string failureHint(checkFailure failure) {
    switch (failure) {
    case failurePowerShell:
        return tr("hint_powershell");
    case failureTimeout:
        return tr("hint_timeout");
    case failureUnreadable:
        return tr("hint_unreadable");
    case failureUnexpected:
        return tr("hint_unexpected");
    case failureNone:
        break;
    }
    return "";
}

namespace {

// The rows take the left 58 % of the panel's inner width (54 to W - 54).
int32_t rowsRight(int32_t W) {
    // Multiplies before dividing, since 58 / 100 alone would be 0 in integers. At W = 1000 this is
    // 54 + 517 = 571.
    return 54 + (W - 108) * 58 / 100;
}

} // namespace

// Rows are 18 high and touch: row 0 covers 528 to 546 and row 1 starts at 546. As bottom edges are
// exclusive, a point on the border belongs to one row only. The first rectangle is the whole row;
// the others lie inside it.
useRowPlaces useRowPlacesOf(int32_t W, size_t i) {
    const int32_t top = 528 + int32_t(i) * 18;
    const int32_t bottom = top + 18;
    const int32_t right = rowsRight(W);
    return {{54, top, right, bottom},
            {56, top + 4, 66, top + 14},
            {74, top, 244, bottom},
            {252, top, 382, bottom},
            {390, top, right, bottom}};
}

pixelRect summaryTextRect(int32_t W, int32_t H, bool besideRows) {
    // At W = 1000 the text starts at 595 beside the rows and at 54 without them.
    return {besideRows ? rowsRight(W) + 24 : 54, 530, W - 54, H - 122};
}

pixelRect detailTextRect(int32_t W, int32_t H) {
    return {rowsRight(W) + 16, 527, W - 54, H - 118};
}

size_t useRowsShown(const scanView& view) {
    if (view.scanning || view.result == nullptr || view.answer == nullptr) return 0;
    return view.answer->uses.size();
}

size_t useRowAt(const scanView& view, int32_t W, pixelPoint at) {
    const size_t shown = useRowsShown(view);
    // i counts from 0 but the answer from 1, as in the focus records, which leaves 0 for no row.
    for (size_t i = 0; i < shown; ++i)
        if (contains(useRowPlacesOf(W, i).row, at)) return i + 1;
    return 0;
}

std::vector<useRowContent> useRowsToShow(const scanView& view) {
    std::vector<useRowContent> rows;
    // Also guards the loop below: a count above 0 means that view.answer is not null.
    if (useRowsShown(view) == 0) return rows;
    for (const useRow& use : view.answer->uses) {
        std::string limit = use.limitText.empty() ? "" : format(tr("limit_line"), {use.limitText});
        // The reason in full does not fit the column; the screen reader still reads it whole.
        std::string shown = use.estimate.outcome == estimateNotMeasured ? tr("estimate_not_measured_short")
                                                                        : use.estimateText;
        // An empty text stays empty instead of becoming a label with nothing after it, as with the
        // limit above.
        std::string advice = use.adviceText.empty() ? "" : format(tr("advice_line"), {use.adviceText});
        rows.push_back({accentColor(use.state), use.name, use.ratingText, use.estimateText, std::move(shown),
                        std::move(limit), std::move(advice)});
    }
    return rows;
}
