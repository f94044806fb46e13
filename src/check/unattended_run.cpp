#include "check/unattended_run.h"

#include <memory>

#include "check/check_record.h"
#include "check/scan_state.h"
#include "check/scan_worker.h"
#include "platform/files.h"
#include "text/catalogue.h"

std::string failureReport(std::string_view error) {
    return tr("failed") + ": " + std::string(error) + "\r\n";
}

int runUnattendedCheck(const commandLineRequest& request, const scanSteps& steps) {
    // On this thread: there is no window to keep responsive, and the check ends before the
    // process does, so nothing of it is ever abandoned.
    resetScanStateForNewCheck();
    scanWorker(steps);

    const auto [result, report, error, finishedAt] = readFinishedCheck();

    bool written = true;
    if (!request.reportPath.empty()) {
        const std::string bytes = result ? report : failureReport(error);
        written = replaceWholeFile(request.reportPath, bytes, 0644).empty() && written;
    }
    if (!request.jsonPath.empty()) {
        const std::string record = checkRecordJson(result.get(), error, finishedAt);
        written = replaceWholeFile(request.jsonPath, record, 0644).empty() && written;
    }
    if (!written) return exitOutputNotWritten;
    return result ? int(result->Level) : exitCheckFailed;
}
