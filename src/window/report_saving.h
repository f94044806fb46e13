// Saving the report of the last check, and the system's one message-box function.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window_messages.h"

// MessageBoxW with UTF-8 texts; blocks until the user has closed the box. owner 0 for none.
void showMessage(windowHandle owner, const std::string& text, const std::string& caption, uint32_t flags);

// Writes the report of the last successful check to the desktop (%USERPROFILE%\Desktop, else
// the Desktop known folder, else the home folder) and confirms the outcome in a message box
// owned by mainWindow. Without a report it does nothing.
void saveReport();

inline constexpr uint32_t messageBoxError = 16;       // MB_ICONERROR, OK button
inline constexpr uint32_t messageBoxInformation = 64; // MB_ICONINFORMATION, OK button
