// The one inventory script that Windows PowerShell runs: nine statements joined by ";" on
// one line. Its output is the inventory document as compact JSON.
#pragma once

#include <string_view>

inline constexpr std::string_view inventoryScript =
    "$ErrorActionPreference='Stop';"
    "$os=Get-CimInstance Win32_OperatingSystem|Select-Object "
    "Caption,Version,OSArchitecture,BuildNumber,FreePhysicalMemory,TotalVisibleMemorySize;"
    "$cpus=@(Get-CimInstance Win32_Processor);"
    "$c0=$cpus|Select-Object -First 1;"
    "$cpu=[pscustomobject]@{Name=$c0.Name;Cores=($cpus|Measure-Object NumberOfCores "
    "-Sum).Sum;Threads=($cpus|Measure-Object NumberOfLogicalProcessors "
    "-Sum).Sum;MaxClockMHz=($cpus|Measure-Object MaxClockSpeed -Maximum).Maximum};"
    "$gpus=@(Get-CimInstance Win32_VideoController|Select-Object "
    "Name,AdapterRAM,DriverVersion,DriverDate,PNPDeviceID,Status);"
    "$disk=Get-CimInstance Win32_LogicalDisk -Filter (\"DeviceID='\"+$env:SystemDrive+\"'\")|Select-Object "
    "DeviceID,FreeSpace,Size;"
    "$npus=@(Get-CimInstance Win32_PnPEntity|Where-Object{$_.Name -match 'NPU|Neural|Ryzen AI|AI Engine|AI "
    "Boost'}|Select-Object -First 8 Name,Status);"
    "[pscustomobject]@{OS=$os;CPU=$cpu;GPUs=$gpus;Disk=$disk;NPUs=$npus}|ConvertTo-Json -Compress -Depth 5";
