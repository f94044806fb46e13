/*
 * Chooses a folder and a time-stamped name for the report and writes it there. writeReportFile
 * ties the steps together and returns the path along with any error.
 */
#include "evaluation/report_file.h"

#include "platform/files.h"
#include "text/format.h"

namespace {

// Two digits with a leading zero; the time fields are never negative.
void appendTwoDigits(std::string& out, int value) {
    // Each digit is taken modulo 10, so a value above 99 keeps only its last two digits.
    out += char('0' + (value / 10) % 10);
    out += char('0' + value % 10);
}

} // namespace

std::string reportTimeStamp(const localTime& time) {
    std::string stamp;
    // Eight date digits, a hyphen and six time digits make 15 characters.
    stamp.reserve(15);
    // The year is written in two halves: 2024 gives "20" and then "24".
    appendTwoDigits(stamp, time.year / 100);
    appendTwoDigits(stamp, time.year % 100);
    appendTwoDigits(stamp, time.month);
    appendTwoDigits(stamp, time.day);
    stamp += '-';
    appendTwoDigits(stamp, time.hour);
    appendTwoDigits(stamp, time.minute);
    appendTwoDigits(stamp, time.second);
    return stamp;
}

std::string reportFileName(const localTime& time) {
    return format("Tonvelo-Pro-Hardwaretest-%s.txt", {reportTimeStamp(time)});
}

std::string reportFolder(std::string_view home, std::string (*knownDesktop)()) {
    std::string desktop = joinPath(home, "Desktop");
    if (queryPath(desktop) == pathKind::directory) return desktop;
    // Cloud backup of the Desktop and company policies move it away from the home folder.
    if (knownDesktop != nullptr) {
        // Asked only when the home folder has no Desktop directory.
        std::string known = knownDesktop();
        if (!known.empty() && queryPath(known) == pathKind::directory) return known;
    }
    // The last resort; this folder is not checked.
    return std::string(home);
}

reportFileOutcome writeReportFile(std::string_view report, std::string_view home, const localTime& now,
                                  std::string (*knownDesktop)()) {
    reportFileOutcome outcome;
    outcome.path = joinPath(reportFolder(home, knownDesktop), reportFileName(now));
    // The path is set even when writing fails, so the caller can name it beside the error.
    outcome.error = replaceWholeFile(outcome.path, report, 0644);
    return outcome;
}
