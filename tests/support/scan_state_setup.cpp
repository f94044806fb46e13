/*
 * Copies a whole scanSetup into the shared scan state or back out, each under one hold of the
 * lock, so other lock holders never meet a half-written phase.
 */
#include "support/scan_state_setup.h"

#include "check/scan_state.h"

void writeScanState(const scanSetup& setup) {
    writeLock guard(scanState.lock);
    scanState.scanning = setup.scanning;
    scanState.progress = setup.progress;
    scanState.stage = setup.stage;
    scanState.result = setup.result;
    // With no result there is nothing to dereference, so the answer becomes null too.
    scanState.answer = setup.result ? std::make_shared<const checkAnswer>(answerOf(*setup.result)) : nullptr;
    scanState.errorText = setup.errorText;
    scanState.failure = setup.failure;
    scanState.report = setup.report;
}

scanSetup readScanSetup() {
    readLock guard(scanState.lock);
    // Filled by position: report comes before failure, as scanSetup declares them.
    return {scanState.scanning,  scanState.progress, scanState.stage,  scanState.result,
            scanState.errorText, scanState.report,   scanState.failure};
}
