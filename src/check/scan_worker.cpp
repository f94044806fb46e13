/*
 * Takes the shared scan state through one check, each step under the write lock: reset to running,
 * creep while it runs, then publish the outcome. The worker posts wmScanDone only after
 * publishing, so the window finds the finished state when it handles the message.
 */
#include "check/scan_worker.h"

#include "check/pipeline.h"
#include "check/scan_state.h"
#include "evaluation/report.h"
#include "text/catalogue.h"

void resetScanStateForNewCheck() {
    writeLock guard(scanState.lock);
    scanState.scanning = true;
    scanState.progress = 2;
    scanState.stage = tr("stage_start");
    scanState.result.reset();
    scanState.answer.reset();
    scanState.errorText.clear();
    scanState.failure = failureNone;
    scanState.report.clear();
}

void publishScanOutcome(scanOutcome outcome) {
    writeLock guard(scanState.lock);
    scanState.scanning = false;
    scanState.progress = 100;
    scanState.finishedAt = currentLocalTime();
    if (!outcome.result) {
        scanState.errorText = outcome.error;
        scanState.failure = outcome.failure;
        scanState.stage = tr("failed");
    } else {
        // Built under the lock so that the record and its report appear together.
        scanState.report = buildReportAt(*outcome.result, scanState.finishedAt);
        scanState.answer = std::make_shared<const checkAnswer>(answerOf(*outcome.result));
        // Last use of the record: the move empties outcome.result, so the report and answer must
        // be built before it.
        scanState.result = std::move(outcome.result);
        scanState.stage = tr("finished");
    }
}

void scanWorker(const scanSteps& steps) {
    publishScanOutcome(safeRunFullScan(steps));
    postWindowMessage(mainWindow, wmScanDone, 0, 0);
}

void creepProgress() {
    writeLock guard(scanState.lock);
    // A tick that arrives after publishing finds scanning false and leaves the 100 alone.
    if (scanState.scanning && scanState.progress < 92) ++scanState.progress;
}
