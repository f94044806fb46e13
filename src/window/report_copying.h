// Copying the report of the last successful check to the clipboard (the copy command: Ctrl+C in
// the window and the "Copy report" entry of the window's system menu). Silent, as copying is in
// other programs: nothing else changes on screen or for assistive technologies. Everything runs
// on the window thread.
#pragma once

#include <windows.h>

#include "view/commands.h"

// Puts the report, the very text "Save report" writes, on the clipboard as CF_UNICODETEXT.
// Without a report it does nothing. False when the clipboard could not be opened or filled.
bool copyReport(HWND window);
