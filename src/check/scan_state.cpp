#include "check/scan_state.h"

scanStateRecord scanState;
windowHandle mainWindow = 0;

finishedCheck readFinishedCheck() {
    readLock guard(scanState.lock);
    return {scanState.result, scanState.report, scanState.errorText, scanState.finishedAt};
}

void invalidate(windowHandle window) {
    invalidateWindow(window);
}

void setStage(int64_t percent, const std::string& text) {
    {
        writeLock guard(scanState.lock);
        scanState.progress = percent;
        scanState.stage = text;
    }
    // Posted outside the lock: no platform call is made while it is held.
    postWindowMessage(mainWindow, wmScanProgress, static_cast<uintptr_t>(percent), 0);
}
