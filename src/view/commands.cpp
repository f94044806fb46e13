/*
 * Holds the command table and finds a row in it by id, button, key chord or menu command. Each
 * lookup returns the first match without regard to availability, so callers ask availableWhen
 * themselves or go through commandAvailable.
 */
#include "view/commands.h"

namespace {

bool always(const scanView&) {
    return true;
}

bool noCheckRunning(const scanView& view) {
    return !view.scanning;
}

// There is something to save or copy only after a successful check.
bool reportExists(const scanView& view) {
    return view.hasReport;
}

constexpr commandRow rows[] = {
    {commandID::startCheck, {}, buttonScan, 0, "", "", noCheckRunning},
    {commandID::saveReport, {}, buttonSave, 0, "", "", reportExists},
    {commandID::copyReport,
     {focusKey::letterC, modifierRule::controlAlone},
     0,
     copyReportCommand,
     "menu_copy_report",
     "menu_copy_shortcut",
     reportExists},
    {commandID::closeWindow, {focusKey::escape, modifierRule::any}, buttonClose, 0, "", "", always},
};

bool matches(const keyChord& chord, const keyInput& key) {
    // A row without a chord holds the key other, and so does an undecoded key press; without this
    // test such a press would match the first row.
    if (chord.key == focusKey::other || chord.key != key.key) return false;
    return chord.modifiers == modifierRule::any || (key.control && !key.alt && !key.shift);
}

} // namespace

std::span<const commandRow> commandTable() {
    return rows;
}

const commandRow* commandRowOf(commandID id) {
    for (const commandRow& row : rows)
        if (id != commandID::none && row.id == id) return &row;
    return nullptr;
}

const commandRow* commandOfButton(buttonID id) {
    // The copy row has button 0, so without the test for 0 "no button" would find the copy
    // command.
    for (const commandRow& row : rows)
        if (id != 0 && row.button == id) return &row;
    return nullptr;
}

const commandRow* commandOfChord(const keyInput& key) {
    for (const commandRow& row : rows)
        if (matches(row.chord, key)) return &row;
    return nullptr;
}

const commandRow* commandOfMenu(uint32_t menuCommand) {
    // Rows without a menu entry hold 0 here, which must not match a menu command of 0.
    for (const commandRow& row : rows)
        if (menuCommand != 0 && row.menuCommand == menuCommand) return &row;
    return nullptr;
}

bool commandAvailable(commandID id, const scanView& view) {
    const commandRow* row = commandRowOf(id);
    return row != nullptr && row->availableWhen(view);
}
