#include "window/scan_control.h"

#include <system_error>
#include <thread>

#include "check/scan_state.h"
#include "check/scan_worker.h"
#include "window/window_state.h"

namespace {

// Without a worker nobody would ever end the check, and the window would stay "running" for
// good. End it as a failed check instead, the way the worker ends one that faults.
void failCheckWithoutWorker(const std::string& reason) {
    publishScanOutcome(unexpectedFailure(reason));
    KillTimer(mainWindowHwnd(), progressTimerID);
    invalidate(mainWindow);
}

} // namespace

void startScan() {
    resetScanStateForNewCheck();
    SetTimer(mainWindowHwnd(), progressTimerID, progressTimerIntervalMs, nullptr);
    invalidate(mainWindow);
    try {
        // Never joined: a check that still runs when the window closes ends with the process.
        std::thread([] { scanWorker(); }).detach();
    } catch (const std::system_error& error) {
        failCheckWithoutWorker(error.what());
    }
}

void handleProgressTimer(HWND window) {
    creepProgress();
    invalidate(window);
}

void handleScanDone(HWND window) {
    KillTimer(window, progressTimerID);
    invalidate(window);
}
