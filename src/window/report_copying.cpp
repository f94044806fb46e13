/*
 * Converts the finished report to UTF-16 in a movable global block and hands that block to the
 * clipboard. The block is filled before the clipboard is opened, so a failed allocation leaves the
 * old contents untouched.
 */
#include "window/report_copying.h"

#include <cstring>
#include <string>

#include "check/scan_state.h"
#include "text/utf8.h"

bool copyReport(HWND window) {
    const std::string report = readFinishedCheck().report;
    if (report.empty()) return true;
    const std::u16string text = toUtf16(report);
    // One extra unit holds the terminating zero: 10 units of text take 22 bytes.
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
