// The inventory document, built from WMI in the shape the inventory script's ConvertTo-Json
// writes it: {"OS":..,"CPU":..,"GPUs":[..],"Disk":..,"NPUs":[..],"InstalledMemory":..}.
#pragma once

#include "wmi_query.h"

#include <optional>
#include <string>

struct inventoryResult {
    std::string Json; // compact, no line break
    std::optional<wmiFailure> Failure;
};

inventoryResult buildInventoryJson(const wmiConnection& connection);

// The script's NPU test: the device class "Neural processors", or a name matching the
// script's own pattern.
bool looksLikeNpu(std::string_view name, std::string_view classGuid);
