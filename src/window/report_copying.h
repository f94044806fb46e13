// Copying the report of the last successful check to the clipboard: Ctrl+C in the window and
// the "Copy report" entry of the window's system menu. Silent, as copying is in other programs:
// nothing else changes on screen or for assistive technologies. Everything runs on the window
// thread.
#pragma once

#include <windows.h>

// The system menu entry's command; system commands of our own stay below 0xF000 and keep the
// low four bits clear, which Windows uses for itself.
inline constexpr UINT copyReportCommand = 0x0010;

// Whether a WM_KEYDOWN is the copy shortcut: C with Ctrl, without Alt (Ctrl+Alt is AltGr on
// many keyboards, where AltGr+C types a character) and without Shift.
bool isCopyReportKey(WPARAM virtualKey, bool control, bool alt, bool shift);

// Appends "Copy report" (after a separator) to the window's system menu.
void addCopyReportMenuEntry(HWND window);

// WM_INITMENUPOPUP of the system menu: the entry is enabled only while there is a report.
void updateCopyReportMenuEntry(HMENU systemMenu);

// Puts the report, the very text "Save report" writes, on the clipboard as CF_UNICODETEXT.
// Without a report it does nothing. False when the clipboard could not be opened or filled.
bool copyReport(HWND window);

// WM_KEYDOWN: copies on the shortcut. False for any other key, which then goes on to the
// keyboard focus handling.
bool handleCopyReportKey(HWND window, WPARAM virtualKey);
