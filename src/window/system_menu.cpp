/*
 * Appends the command table's rows to the system menu, refreshes their enabled state from the view
 * each time the menu opens, and runs the command behind a chosen entry. A row's menuCommand ties
 * the three steps together; 0 there means the row has no menu entry.
 */
#include "window/system_menu.h"

#include <string>

#include "text/catalogue.h"
#include "text/utf8.h"
#include "view/commands.h"
#include "window/button_actions.h"

void addCommandMenuEntries(HWND window) {
    HMENU menu = GetSystemMenu(window, FALSE);
    if (menu == nullptr) return;
    bool separated = false;
    for (const commandRow& row : commandTable()) {
        if (row.menuCommand == 0) continue;
        if (!separated) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        // Set at the first row with an entry, so a table without any adds no separator.
        separated = true;
        // A tab sets the shortcut apart, right-aligned in the menu's second column.
        const std::u16string text = toUtf16(tr(row.menuLabel) + "\t" + tr(row.menuShortcut));
        AppendMenuW(menu, MF_STRING | MF_GRAYED, row.menuCommand,
                    reinterpret_cast<const wchar_t*>(text.c_str()));
    }
}

void updateCommandMenuEntries(HMENU systemMenu, const scanView& view) {
    for (const commandRow& row : commandTable())
        if (row.menuCommand != 0)
            EnableMenuItem(systemMenu, row.menuCommand,
                           MF_BYCOMMAND | (row.availableWhen(view) ? MF_ENABLED : MF_GRAYED));
}

bool runMenuCommand(WPARAM systemCommand, const scanView& view) {
    // Windows uses the low four bits of a system command itself.
    const commandRow* row = commandOfMenu(uint32_t(systemCommand & 0xFFF0));
    if (row == nullptr) return false;
    // An unavailable command is still reported as handled, which keeps it from the default
    // handling.
    if (row->availableWhen(view)) runCommand(row->id);
    return true;
}
