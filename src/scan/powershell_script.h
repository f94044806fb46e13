// The one inventory script that Windows PowerShell runs: ten statements joined by ";" on one
// line. Its output is the inventory document as compact JSON.
#pragma once

#include <string_view>

// The NPU statement takes the device class "Neural processors", where Windows lists NPUs with
// current drivers, or a name of the pattern. The pattern's words stand alone: "npu" inside a
// longer word would count every "USB Input Device" on English Windows. "AMD IPU Device" is the
// name of AMD's NPU under its 2023-24 drivers.
inline constexpr std::string_view inventoryScript =
    "$ErrorActionPreference='Stop';"
    "$os=Get-CimInstance Win32_OperatingSystem|Select-Object "
    "Caption,Version,OSArchitecture,BuildNumber,FreePhysicalMemory,TotalVisibleMemorySize;"
    // The try keeps a broken memory provider from failing the whole check.
    "$mem=try{(Get-CimInstance Win32_PhysicalMemory|Measure-Object Capacity -Sum).Sum}catch{$null};"
    "$cpus=@(Get-CimInstance Win32_Processor);"
    "$c0=$cpus|Select-Object -First 1;"
    "$cpu=[pscustomobject]@{Name=$c0.Name;Cores=($cpus|Measure-Object NumberOfCores "
    "-Sum).Sum;Threads=($cpus|Measure-Object NumberOfLogicalProcessors "
    "-Sum).Sum;MaxClockMHz=($cpus|Measure-Object MaxClockSpeed -Maximum).Maximum};"
    "$gpus=@(Get-CimInstance Win32_VideoController|Select-Object "
    "Name,AdapterRAM,DriverVersion,DriverDate,PNPDeviceID,Status);"
    "$disk=Get-CimInstance Win32_LogicalDisk -Filter (\"DeviceID='\"+$env:SystemDrive+\"'\")|Select-Object "
    "DeviceID,FreeSpace,Size;"
    "$npus=@(Get-CimInstance Win32_PnPEntity|Where-Object{$_.ClassGuid -eq "
    "'{f01a9d53-3ff6-48d2-9f97-c8a7004be10c}' -or $_.Name -match "
    R"('\bNPU\b|Neural Process|Ryzen AI|\bAI Engine\b|AI Boost|^AMD IPU Device$'})"
    "|Select-Object -First 8 Name,Status);"
    "[pscustomobject]@{OS=$os;CPU=$cpu;GPUs=$gpus;Disk=$disk;NPUs=$npus;InstalledMemory=$mem}"
    "|ConvertTo-Json -Compress -Depth 5";

// The single-quoted text that follows opener in the script.
constexpr std::string_view quotedInScript(std::string_view opener) {
    const size_t start = inventoryScript.find(opener) + opener.size();
    return inventoryScript.substr(start, inventoryScript.find('\'', start) - start);
}

// The NPU statement's class GUID and name pattern, as the script itself holds them.
inline constexpr std::string_view npuClassGuid = quotedInScript("$_.ClassGuid -eq '");
inline constexpr std::string_view npuNamePattern = quotedInScript("$_.Name -match '");
