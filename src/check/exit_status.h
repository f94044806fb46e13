// The exit statuses of the program, each defined once with its meaning: the usage text (/?)
// is written from this table, and the documentation's table (docs/unattended.md) is checked
// against it by a test. No status has two meanings.
#pragma once

#include <string>

inline constexpr int exitCheckFailed = 10;
inline constexpr int exitOutputNotWritten = 11;
inline constexpr int exitCommandLineNotUnderstood = 12;

struct exitStatusMeaning {
    int first; // the row's statuses, first to last
    int last;
    const char* english;
    const char* german;
};

// In ascending order, without gaps inside a row and without overlaps.
inline constexpr exitStatusMeaning exitStatusMeanings[] = {
    {0, 3,
     "the check succeeded; the level: 0 not currently recommended, 1 suitable with limitations, "
     "2 suitable, 3 very well suited",
     "die Prüfung ist gelungen; die Stufe: 0 derzeit nicht empfohlen, 1 eingeschränkt geeignet, "
     "2 geeignet, 3 sehr gut geeignet"},
    {exitCheckFailed, exitCheckFailed, "the check failed", "die Prüfung ist fehlgeschlagen"},
    {exitOutputNotWritten, exitOutputNotWritten, "an output could not be written",
     "eine Ausgabe konnte nicht geschrieben werden"},
    {exitCommandLineNotUnderstood, exitCommandLineNotUnderstood,
     "the command line was not understood; nothing was written",
     "die Befehlszeile wurde nicht verstanden; nichts wurde geschrieben"},
};

// The row's statuses as the usage text and the documentation write them: "0–3" (an en dash),
// "10".
std::string exitStatusLabel(const exitStatusMeaning& meaning);

// The meaning in the current language (germanUI).
std::string exitStatusText(const exitStatusMeaning& meaning);
