#include "check/unattended_run.h"

#include <memory>
#include <vector>

#include "check/check_record.h"
#include "check/scan_state.h"
#include "check/scan_worker.h"
#include "platform/files.h"
#include "platform/standard_streams.h"
#include "text/catalogue.h"
#include "text/format.h"

namespace {

// The operating system's reason from replaceWholeFile's description, which is the operation,
// a blank, the path, ": " and the reason.
std::string reasonOf(const std::string& description, std::string_view path) {
    std::string marker(1, ' ');
    marker += path;
    marker += ": ";
    const size_t at = description.find(marker);
    return at == std::string::npos ? description : description.substr(at + marker.size());
}

// Writes one output; the empty text, or the line that says why it was not written.
std::string writeOutput(std::string_view path, std::string_view bytes, const char* failureKey) {
    if (path == standardOutputPath) {
        const std::string reason = writeStandardStream(standardStream::output, bytes);
        return reason.empty() ? reason : format(tr(failureKey), {tr("standard_output"), reason});
    }
    const std::string description = replaceWholeFile(path, bytes, 0644);
    return description.empty() ? description : format(tr(failureKey), {path, reasonOf(description, path)});
}

} // namespace

std::string failureReport(std::string_view error) {
    return tr("failed") + ": " + std::string(error) + "\r\n";
}

void writeErrorLine(std::string_view line) {
    // Where the process has no standard error (a double-click), or it fails, nobody could read
    // the line anyway; the exit status still tells.
    if (!hasStandardStream(standardStream::error)) return;
    // One line, also for an error text that holds line breaks (PowerShell's own error output).
    std::string text(line);
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    writeStandardStream(standardStream::error, text + "\r\n");
}

int runUnattendedCheck(const commandLineRequest& request) {
    scanSteps steps;
    const std::chrono::seconds limit(request.timeLimitSeconds);
    steps.collect = [limit] { return collectPowerShellInfoWithin(limit); };
    return runUnattendedCheck(request, steps);
}

int runUnattendedCheck(const commandLineRequest& request, const scanSteps& steps) {
    if (request.fault != commandLineFault::none) {
        writeErrorLine(commandLineFaultText(request));
        return exitCommandLineNotUnderstood;
    }

    // On this thread: there is no window to keep responsive, and the check ends before the
    // process does, so nothing of it is ever abandoned.
    resetScanStateForNewCheck();
    scanWorker(steps);

    const auto [result, report, error, finishedAt] = readFinishedCheck();

    std::vector<std::string> reasons;
    if (!result) reasons.push_back(error);
    // The report first: the record says what became of it.
    reportWriteOutcome reportOutcome;
    if (!request.reportPath.empty()) {
        reportOutcome.asked = true;
        reportOutcome.error =
            writeOutput(request.reportPath, result ? report : failureReport(error), "err_report_not_written");
        reportOutcome.written = reportOutcome.error.empty();
        if (!reportOutcome.written) reasons.push_back(reportOutcome.error);
    }
    bool recordWritten = true;
    if (!request.jsonPath.empty()) {
        const std::string record = checkRecordJson(result.get(), error, finishedAt, reportOutcome);
        const std::string failure = writeOutput(request.jsonPath, record, "err_json_not_written");
        recordWritten = failure.empty();
        if (!recordWritten) reasons.push_back(failure);
    }
    for (const std::string& reason : reasons)
        writeErrorLine(reason);
    if (!reportOutcome.error.empty() || !recordWritten) return exitOutputNotWritten;
    return result ? int(result->Level) : exitCheckFailed;
}
