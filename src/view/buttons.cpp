#include "view/buttons.h"

#include <iterator>

#include "text/catalogue.h"

buttonID hoverButton = 0;
keyboardFocusRecord keyboardFocus;

namespace {

bool always(const scanView&) {
    return true;
}

bool noCheckRunning(const scanView& view) {
    return !view.scanning;
}

// There is something to save only after a successful check.
bool reportExists(const scanView& view) {
    return view.hasReport;
}

constexpr buttonRow rows[] = {
    {buttonScan, "scan_button", "scanning_button", true, always, noCheckRunning, buttonAction::startCheck, 34,
     300, false},
    {buttonSave, "save_button", "save_button", false, reportExists, reportExists, buttonAction::saveReport,
     314, 530, false},
    {buttonClose, "close_button", "close_button", false, always, always, buttonAction::closeWindow, 174, 34,
     true},
};

} // namespace

std::span<const buttonRow> buttonTable() {
    return rows;
}

const buttonRow* buttonRowOf(buttonID id) {
    for (const buttonRow& row : rows)
        if (id != 0 && row.id == id) return &row;
    return nullptr;
}

panelRect buttonPlace(const buttonRow& row, int32_t W, int32_t H) {
    if (row.fromRight) return {W - row.left, H - 70, W - row.right, H - 24};
    return {row.left, H - 70, row.right, H - 24};
}

std::vector<buttonFace> buttonFacesFor(const scanView& view) {
    std::vector<buttonFace> faces;
    faces.reserve(std::size(rows));
    for (const buttonRow& row : rows)
        faces.push_back(
            {row.id, tr(view.scanning ? row.runningLabel : row.label), row.enabledWhen(view), row.primary});
    return faces;
}

bool buttonActs(buttonID id, const scanView& view) {
    const buttonRow* row = buttonRowOf(id);
    return row != nullptr && row->actsWhen(view);
}

bool buttonEnabled(buttonID id, const scanView& view) {
    const buttonRow* row = buttonRowOf(id);
    return row != nullptr && row->enabledWhen(view);
}
