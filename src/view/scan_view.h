// One moment of the check as the window shows it: a copy of the scan state taken under one read
// lock, for a paint of a panel, an announcement or a decision about the buttons. Everything that
// shows or decides from the check's state starts from such a copy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "evaluation/use_rows.h"
#include "scan/hardware_result.h"
#include "scan/powershell_query.h"

struct scanView {
    bool scanning = false;
    int64_t progress = 0; // percent, 0 to 100
    std::string stage;
    // Never modified once published, so it is read after the lock is released.
    std::shared_ptr<const HardwareResult> result;
    std::shared_ptr<const checkAnswer> answer; // set with result
    std::string errorText;
    checkFailure failure = failureNone;
    bool hasReport = false; // the report itself is read only by the one who saves it
};

// Takes the read lock of the scan state, copies, releases.
scanView readScanView();
