#include "window/button_actions.h"

#include "view/input.h"
#include "window/accessible_events.h"
#include "window/report_copying.h"
#include "window/report_saving.h"
#include "window/scan_control.h"
#include "window/window_state.h"

void runCommand(commandID id) {
    switch (id) {
    case commandID::none:
        break;
    case commandID::startCheck:
        startScan();
        // The scan label, the save button and every panel have just changed.
        announceAccessibleChanges(mainWindowHwnd());
        break;
    case commandID::saveReport:
        saveReport();
        break;
    case commandID::copyReport:
        // A failed copy has nothing to show: copying is silent either way.
        copyReport(mainWindowHwnd());
        break;
    case commandID::closeWindow:
        PostMessageW(mainWindowHwnd(), WM_CLOSE, 0, 0);
        break;
    }
}

void pressButton(buttonID id) {
    runCommand(pressOutcome(id, readScanView()));
}
