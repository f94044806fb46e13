// Where a saved report goes and what it is called: the desktop folder under the home directory
// (or the home directory itself), a name with the local time of saving, and the write itself.
// Portable: the message boxes around it live with the window code.
#pragma once

#include <string>
#include <string_view>

#include "platform/local_time.h"

// YYYYMMDD-HHMMSS with leading zeros, 24-hour clock.
std::string reportTimeStamp(const localTime& time);

// "Tonvelo-Pro-Hardwaretest-<time stamp>.txt".
std::string reportFileName(const localTime& time);

// The home directory joined with "Desktop" when that path is a directory, otherwise the home
// directory itself. An empty home makes both relative to the current working directory.
// With knownDesktop (desktopKnownFolder of platform/known_folders.h, or a stand-in), where the
// first path is not a directory, the folder knownDesktop names comes second: it is asked only
// then, and taken when it is a directory. Without one, nobody is asked.
std::string reportFolder(std::string_view home, std::string (*knownDesktop)() = nullptr);

struct reportFileOutcome {
    std::string path;  // the full path that was written (or could not be)
    std::string error; // empty on success, else the failure's own description
};

// Writes the report bytes unchanged to reportFolder(home, knownDesktop) + reportFileName(now)
// with replaceWholeFile (permission bits 0644): a failed write leaves no file behind and an
// earlier report of the same name as it was.
reportFileOutcome writeReportFile(std::string_view report, std::string_view home, const localTime& now,
                                  std::string (*knownDesktop)() = nullptr);
