// The state of the current or last check, shared by the window thread and the check's worker
// under one reader-writer lock. Nothing else is shared between them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "check/app_messages.h"
#include "evaluation/use_rows.h"
#include "platform/local_time.h"
#include "platform/rw_lock.h"
#include "platform/window_messages.h"
#include "scan/hardware_result.h"
#include "scan/powershell_query.h"

struct scanStateRecord {
    rwLock lock; // guards every field below
    bool scanning = false;
    int64_t progress = 0; // percent, 0 to 100
    std::string stage;
    // The evaluated record of the last successful check. Never modified once published, so a
    // reader may keep the reference after releasing the lock.
    std::shared_ptr<const HardwareResult> result;
    // What the window shows of that record beside its level, built with it, never per paint.
    // Published and never modified like result.
    std::shared_ptr<const checkAnswer> answer;
    std::string errorText;
    checkFailure failure = failureNone; // the kind of fault behind errorText
    std::string report;
    // Local time at which the last check ended: the report's "Created" time after a success.
    localTime finishedAt;
};

extern scanStateRecord scanState;

// The one top-level window; set once before the message loop starts, read without the lock.
extern windowHandle mainWindow;

// The outcome of the last check, read under one lock: the record after a success, its report,
// the error text after a failure, the time it ended. The one reader of the report.
struct finishedCheck {
    std::shared_ptr<const HardwareResult> result;
    std::string report;
    std::string errorText;
    localTime finishedAt;
};
finishedCheck readFinishedCheck();

// Requests a repaint of the whole client area without erasing the background.
void invalidate(windowHandle window);

// Publishes a stage (percentage and localized text) and posts wmScanProgress to mainWindow.
void setStage(int64_t percent, const std::string& text);
