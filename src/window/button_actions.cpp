#include "window/button_actions.h"

#include "check/scan_state.h"
#include "window/accessible_window.h"
#include "window/report_saving.h"
#include "window/scan_control.h"

namespace {

bool reportExists() {
    readLock guard(scanState.lock);
    return !scanState.report.empty();
}

bool checkRunning() {
    readLock guard(scanState.lock);
    return scanState.scanning;
}

} // namespace

void pressButton(buttonID id) {
    switch (id) {
    case buttonScan:
        if (checkRunning()) break;
        startScan();
        // The scan label, the save button and every panel have just changed.
        announceAccessibleChanges(reinterpret_cast<HWND>(mainWindow));
        break;
    case buttonSave:
        if (reportExists()) saveReport();
        break;
    case buttonClose:
        PostMessageW(reinterpret_cast<HWND>(mainWindow), WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}
