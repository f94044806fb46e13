// The inventory document, built from WMI in the shape the inventory script's ConvertTo-Json
// writes it: {"OS":..,"CPU":..,"GPUs":[..],"Disk":..,"NPUs":[..]}.
#pragma once

#include "wmi_query.h"

#include <optional>
#include <string>

struct inventoryResult {
    std::string Json; // compact, no line break
    std::optional<wmiFailure> Failure;
};

inventoryResult buildInventoryJson(const wmiConnection& connection);

// The script's NPU test, Name -match 'NPU|Neural|Ryzen AI|AI Engine|AI Boost': any of the
// words anywhere in the name, letter case ignored.
bool looksLikeNpu(std::string_view name);
