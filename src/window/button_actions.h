// Carrying out the commands of the command table (view/commands.h), whichever way they are
// invoked: a click, a key, the system menu, or an assistive technology through the window's
// accessible object. The table says when a command is available; this carries it out.
#pragma once

#include <windows.h>

#include "check/app_messages.h"
#include "view/commands.h"

// Carries out a command already found available: start a check, save the report, copy it, post
// WM_CLOSE to mainWindow; none does nothing.
void runCommand(commandID id);

// wmPressButton: the button's command while it is available (as a click would); 0 and unknown ids
// do nothing.
void pressButton(buttonID id);
