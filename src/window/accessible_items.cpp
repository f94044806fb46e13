#include "window/accessible_items.h"

#include <oleacc.h>

#include <memory>

#include "check/scan_state.h"
#include "render/panel_content.h"
#include "text/catalogue.h"

namespace {

RECT rectOf(const panelRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// The texts of one panel as one value, a line each, leaving out empty ones.
std::string lines(std::initializer_list<const std::string*> parts) {
    std::string joined;
    for (const std::string* part : parts) {
        if (part->empty()) continue;
        if (!joined.empty()) joined += '\n';
        joined += *part;
    }
    return joined;
}

RECT buttonRectOf(buttonID id, int32_t W, int32_t H) {
    for (const buttonRect& entry : buttonRects)
        if (entry.ID == id) return entry.R;
    for (const buttonRect& entry : buttonLayout(W, H))
        if (entry.ID == id) return entry.R;
    return {};
}

} // namespace

std::vector<accessibleItem> accessibleItems(int32_t W, int32_t H) {
    // One copy under the read lock, as painting takes it, so that every item describes the
    // same moment; a published result is never modified and is read after the release.
    std::shared_ptr<const HardwareResult> result;
    bool scanning = false;
    int64_t progress = 0;
    std::string stage;
    std::string errorText;
    bool hasReport = false;
    {
        readLock guard(scanState.lock);
        result = scanState.result;
        scanning = scanState.scanning;
        progress = scanState.progress;
        stage = scanState.stage;
        errorText = scanState.errorText;
        hasReport = !scanState.report.empty();
    }

    std::vector<accessibleItem> items;
    const std::vector<ResultCard> cards = cardsToShow(result.get(), scanning);
    for (size_t i = 0; i < cards.size(); ++i) {
        const ResultCard& card = cards[i];
        items.push_back({ROLE_SYSTEM_STATICTEXT, card.Label, lines({&card.Value, &card.Detail}), 0, true,
                         rectOf(cardRect(W, i))});
    }

    const progressContent shown = progressFor(scanning, progress, stage, errorText, result != nullptr);
    items.push_back({ROLE_SYSTEM_PROGRESSBAR, shown.status, percentText(shown.percent), 0, true,
                     rectOf(progressPanelRect(W))});

    const summaryContent summary = summaryFor(result.get(), scanning);
    items.push_back({ROLE_SYSTEM_STATICTEXT, tr("result"),
                     lines({&summary.title, &summary.badge, &summary.text}), 0, true,
                     rectOf(summaryPanelRect(W, H))});

    const std::array<buttonFace, 3> faces = buttonFacesFor(scanning, hasReport);
    const buttonID ids[3] = {buttonScan, buttonSave, buttonClose};
    for (size_t i = 0; i < 3; ++i)
        items.push_back({ROLE_SYSTEM_PUSHBUTTON, faces[i].label, "", ids[i], faces[i].enabled,
                         buttonRectOf(ids[i], W, H)});
    return items;
}

long childOfButton(const std::vector<accessibleItem>& items, buttonID id) {
    for (size_t i = 0; i < items.size(); ++i)
        if (id != 0 && items[i].button == id) return long(i) + 1;
    return CHILDID_SELF;
}

std::string defaultActionText() {
    // Windows' own name for a button's action. Kept here rather than in the catalogue, whose
    // keys are the texts the window draws.
    return germanUI ? "Drücken" : "Press";
}
