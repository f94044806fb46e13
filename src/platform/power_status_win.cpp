#include "platform/power_status.h"

#include <windows.h>

powerStatus currentPowerStatus() {
    // Wine answers from /sys/class/power_supply of the machine it runs on.
    SYSTEM_POWER_STATUS status{};
    if (!GetSystemPowerStatus(&status)) return {};
    // MinGW's header still names the battery-saver byte Reserved1 (SystemStatusFlag in the
    // Windows 10 SDK).
    return {status.ACLineStatus, status.Reserved1};
}
