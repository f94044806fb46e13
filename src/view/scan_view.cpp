/*
 * Fills a scanView from the shared scanState while the read guard lives, reducing the report to
 * whether it is non-empty.
 */
#include "view/scan_view.h"

#include "check/scan_state.h"

scanView readScanView() {
    scanView view;
    readLock guard(scanState.lock);
    view.scanning = scanState.scanning;
    view.progress = scanState.progress;
    view.stage = scanState.stage;
    view.result = scanState.result;
    view.answer = scanState.answer;
    view.errorText = scanState.errorText;
    view.failure = scanState.failure;
    view.hasReport = !scanState.report.empty();
    return view;
}
