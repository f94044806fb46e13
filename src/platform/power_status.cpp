/*
 * Reduces a given status to one yes or no.
 */
#include "platform/power_status.h"

bool runsOnBatteryPower(const powerStatus& status) {
    return status.acLineStatus == 0 || status.systemStatusFlag == 1;
}
