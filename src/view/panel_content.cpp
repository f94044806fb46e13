#include "view/panel_content.h"

#include "evaluation/cards.h"
#include "text/catalogue.h"
#include "text/format.h"
#include "view/palette.h"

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
        return colorAccentRed;
    }
}

progressContent progressFor(bool scanning, int64_t progress, const std::string& stage,
                            const std::string& errorText, bool hasResult) {
    progressContent content;
    if (scanning) {
        content.status = stage;
    } else if (!errorText.empty()) {
        content.status = tr("failed") + ": " + errorText;
    } else if (hasResult) {
        content.status = tr("finished");
    } else {
        content.status = tr("ready");
    }
    content.percent = (!scanning && hasResult && errorText.empty()) ? 100 : progress;
    return content;
}

std::string percentText(int64_t percent) {
    return format("%d %%", {percent});
}

int32_t progressBarRight(int32_t W, int64_t percent) {
    int32_t w = int32_t(double(W - 106) * double(percent) / 100.0);
    return 53 + max32(w, 8);
}

summaryContent summaryFor(const HardwareResult* result, bool scanning) {
    if (scanning) {
        return {tr("analysis_running"), tr("checking"), tr("analysis_running_detail"), colorAccentCyan};
    }
    if (result != nullptr) {
        return {result->Title, result->Badge, result->Summary, levelColor(result->Level)};
    }
    return {tr("summary_initial"), tr("not_checked"), tr("summary_initial_detail"), colorAccentViolet};
}
