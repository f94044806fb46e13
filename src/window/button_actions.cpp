#include "window/button_actions.h"

#include "check/scan_state.h"
#include "window/accessible_events.h"
#include "window/report_saving.h"
#include "window/scan_control.h"

void pressButton(buttonID id) {
    const buttonRow* row = buttonRowOf(id);
    if (row == nullptr || !row->actsWhen(readScanView())) return;
    switch (row->action) {
    case buttonAction::startCheck:
        startScan();
        // The scan label, the save button and every panel have just changed.
        announceAccessibleChanges(reinterpret_cast<HWND>(mainWindow));
        break;
    case buttonAction::saveReport:
        saveReport();
        break;
    case buttonAction::closeWindow:
        PostMessageW(reinterpret_cast<HWND>(mainWindow), WM_CLOSE, 0, 0);
        break;
    }
}
