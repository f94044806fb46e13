#include "window/report_copying.h"

#include <cstring>
#include <string>

#include "check/scan_state.h"
#include "text/catalogue.h"
#include "text/utf8.h"

namespace {

std::string reportNow() {
    readLock guard(scanState.lock);
    return scanState.report;
}

} // namespace

bool isCopyReportKey(WPARAM virtualKey, bool control, bool alt, bool shift) {
    return virtualKey == 'C' && control && !alt && !shift;
}

void addCopyReportMenuEntry(HWND window) {
    HMENU menu = GetSystemMenu(window, FALSE);
    if (menu == nullptr) return;
    // A tab sets the shortcut apart, right-aligned in the menu's second column.
    const std::u16string text = toUtf16(tr("menu_copy_report") + "\t" + tr("menu_copy_shortcut"));
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | MF_GRAYED, copyReportCommand,
                reinterpret_cast<const wchar_t*>(text.c_str()));
}

void updateCopyReportMenuEntry(HMENU systemMenu) {
    const UINT state = reportNow().empty() ? MF_GRAYED : MF_ENABLED;
    EnableMenuItem(systemMenu, copyReportCommand, MF_BYCOMMAND | state);
}

bool copyReport(HWND window) {
    const std::string report = reportNow();
    if (report.empty()) return true;
    const std::u16string text = toUtf16(report);
    const size_t bytes = (text.size() + 1) * sizeof(char16_t);

    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) return false;
    void* target = GlobalLock(memory);
    if (target == nullptr) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(target, text.c_str(), bytes);
    GlobalUnlock(memory);

    if (!OpenClipboard(window)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    // On success the clipboard owns the memory; otherwise it is still ours to free.
    const bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!placed) GlobalFree(memory);
    CloseClipboard();
    return placed;
}

bool handleCopyReportKey(HWND window, WPARAM virtualKey) {
    if (!isCopyReportKey(virtualKey, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0,
                         GetKeyState(VK_SHIFT) < 0))
        return false;
    // A failed copy has nothing to show: copying is silent either way.
    copyReport(window);
    return true;
}
