// The entries the command table (view/commands.h) gives the window's system menu.
#pragma once

#include <windows.h>

#include "view/scan_view.h"

// Appends the commands' entries (after a separator), disabled until the menu is opened.
void addCommandMenuEntries(HWND window);

// WM_INITMENUPOPUP of the system menu: each entry enabled while its command is available.
void updateCommandMenuEntries(HMENU systemMenu, const scanView& view);

// WM_SYSCOMMAND: runs a command of ours while it is available; false for any other system
// command, which then goes to the default handling.
bool runMenuCommand(WPARAM systemCommand, const scanView& view);
