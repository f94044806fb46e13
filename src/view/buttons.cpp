/*
 * Answers which buttons there are, where they sit, what they show and whether they can be pressed,
 * all from one fixed table. Layout and faces walk the rows in the same order, so entry i of both
 * belongs to the same button. Availability is asked of the button's command on each call, with the
 * view passed in; nothing is cached.
 */
#include "view/buttons.h"

#include <iterator>

#include "text/catalogue.h"

namespace {

constexpr buttonRow rows[] = {
    {buttonScan, "scan_button", "scanning_button", true, true, 34, 300, false},
    {buttonSave, "save_button", "save_button", false, false, 314, 530, false},
    {buttonClose, "close_button", "close_button", false, false, 174, 34, true},
};

bool enabledNow(const buttonRow& row, const scanView& view) {
    const commandRow* command = commandOfButton(row.id);
    // During a check the scan row is still true here through enabledAlways, while buttonActs asks
    // the command alone and gives false.
    return row.enabledAlways || (command != nullptr && command->availableWhen(view));
}

} // namespace

std::span<const buttonRow> buttonTable() {
    return rows;
}

const buttonRow* buttonRowOf(buttonID id) {
    for (const buttonRow& row : rows)
        if (id != 0 && row.id == id) return &row;
    return nullptr;
}

pixelRect buttonPlace(const buttonRow& row, int32_t W, int32_t H) {
    // Both offsets count back from the right edge, so left is the larger one: at W = 1000 close
    // spans 826 to 966.
    if (row.fromRight) return {W - row.left, H - 70, W - row.right, H - 24};
    return {row.left, H - 70, row.right, H - 24};
}

std::vector<buttonRect> buttonLayout(int32_t W, int32_t H) {
    std::vector<buttonRect> layout;
    layout.reserve(std::size(rows));
    for (const buttonRow& row : rows)
        layout.push_back({row.id, buttonPlace(row, W, H)});
    return layout;
}

std::vector<buttonFace> buttonFacesFor(const scanView& view) {
    std::vector<buttonFace> faces;
    faces.reserve(std::size(rows));
    for (const buttonRow& row : rows)
        faces.push_back(
            {row.id, tr(view.scanning ? row.runningLabel : row.label), enabledNow(row, view), row.primary});
    return faces;
}

bool buttonActs(buttonID id, const scanView& view) {
    const commandRow* command = commandOfButton(id);
    return buttonRowOf(id) != nullptr && command != nullptr && command->availableWhen(view);
}

bool buttonEnabled(buttonID id, const scanView& view) {
    const buttonRow* row = buttonRowOf(id);
    return row != nullptr && enabledNow(*row, view);
}
