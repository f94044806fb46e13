// The body of one check's background worker, and the scan-state steps around it that the
// window thread takes. Portable: the worker reaches the window only by posting messages.
#pragma once

#include "check/pipeline.h"

// startScan's locked step: running, 2 %, the stage_start text, no result, answer, error or report.
void resetScanStateForNewCheck();

// The worker's last locked step: not running, 100 %, the time it ended, and the record with
// its report (created at that time), its answer per use and the finished text, or the error
// text with its kind and the failed text.
void publishScanOutcome(scanOutcome outcome);

// Runs one check and publishes its outcome (record and report, or the error text), then posts
// wmScanDone to mainWindow. Runs on its own thread; never touches the window directly.
// Tests may pass other steps; a real check uses the defaults.
void scanWorker(const scanSteps& steps = {});

// One WM_TIMER tick: while a check runs, creeps the progress up by 1, never past 92.
void creepProgress();
