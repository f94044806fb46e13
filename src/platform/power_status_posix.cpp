/*
 * Reports the status as unknown, without asking the system.
 */
#include "platform/power_status.h"

powerStatus currentPowerStatus() {
    return {};
}
