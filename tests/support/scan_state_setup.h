// Putting the shared scan state into a chosen phase of a check, as the worker would leave it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "check/scan_state.h"
#include "scan/hardware_result.h"

struct scanSetup {
    bool scanning = false;
    int64_t progress = 0;
    std::string stage;
    std::shared_ptr<const HardwareResult> result;
    std::string errorText;
    std::string report;
    checkFailure failure = failureNone;
};

// Writes every field of the scan state under its lock; scanSetup{} is the state at start. The
// answer is built from the result in the current language, as the worker builds it.
void writeScanState(const scanSetup& setup);

// The fields scanSetup holds, read under the lock.
scanSetup readScanSetup();

// Changes some fields of the scan state under its lock: apply(scanState).
template <typename change> void changeScanState(change apply) {
    writeLock guard(scanState.lock);
    apply(scanState);
}

// One tick of the progress timer: the progress rises by one up to 92, only while a check runs.
struct progressCreepRow {
    bool scanning;
    int64_t before;
    int64_t after;
};
inline constexpr progressCreepRow progressCreepRows[] = {
    {true, 2, 3},    {true, 91, 92},  {true, 92, 92},    {true, 94, 94},
    {false, 40, 40}, {false, 50, 50}, {false, 100, 100},
};
