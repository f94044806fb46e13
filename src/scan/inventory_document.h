// The inventory document that the PowerShell query prints as JSON, and its decoding.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scan/hardware_result.h"

// Every number member is a 64-bit float, counts included; absent or null members stay zero.
struct psInfo {
    struct OSInfo {
        std::string Caption;
        std::string Version;
        std::string OSArchitecture;
        std::string BuildNumber;
        double FreePhysicalMemory = 0;
        double TotalVisibleMemorySize = 0;
    };
    struct CPUInfo {
        std::string Name;
        double Cores = 0;
        double Threads = 0;
        double MaxClockMHz = 0;
    };
    struct GPUInfo {
        std::string Name;
        double AdapterRAM = 0;
        std::string DriverVersion;
        std::string DriverDate;
        std::string PNPDeviceID;
        std::string Status;
    };
    struct DiskInfo {
        std::string DeviceID;
        double FreeSpace = 0;
        double Size = 0;
    };
    struct NPUInfo {
        std::string Name;
        std::string Status;
    };

    OSInfo OS;
    CPUInfo CPU;
    std::vector<GPUInfo> GPUs;
    DiskInfo Disk;
    std::vector<NPUInfo> NPUs;
    double InstalledMemory = 0; // bytes, the sum of the memory modules' capacities
};

struct decodeOutcome {
    bool ok = false;
    psInfo document;    // valid only when ok
    std::string reason; // why decoding failed; for diagnostics, never shown to the user
};

// Decodes the whole text as one inventory document. Fails as a whole on malformed JSON,
// trailing content or a member of the wrong JSON type; keys match case-insensitively.
decodeOutcome decodeInventory(std::string_view json);

// Fills a new record's inventory fields (OS, processor, memory, NPU, disk) from the document.
// RAMGB is the installed memory where the document gives an amount between the visible memory
// and twice that; otherwise, as VisibleRAMGB always, the memory Windows can use.
HardwareResult mapInventory(const psInfo& document);

// Splits at runs of Unicode white space and joins the pieces with single blanks.
std::string cleanSpace(std::string_view text);
