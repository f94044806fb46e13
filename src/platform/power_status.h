// The power supply as Windows reports it (GetSystemPowerStatus): whether the PC runs on mains
// or battery power, and whether battery saver is on. Windows throttles the processor on battery,
// and more so in battery saver, so the short performance tests then measure less.
#pragma once

#include <cstdint>

struct powerStatus {
    uint8_t acLineStatus = 255;   // 0 battery, 1 mains, 255 unknown
    uint8_t systemStatusFlag = 0; // 1 while battery saver is on
};

// The status at this moment; unknown (255, 0) where the platform cannot tell. Elsewhere than on
// Windows it is always unknown.
powerStatus currentPowerStatus();

// True on battery power or in battery saver. An unknown line status alone says nothing.
bool runsOnBatteryPower(const powerStatus& status);
