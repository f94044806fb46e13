#include "scan/inventory_document.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double perKibi = 1.0 / 1024;

// Truncation toward zero. The document's numbers are arbitrary doubles, and converting NaN or
// a value outside the integer range is undefined, so those saturate (NaN counts as missing).
int64_t truncateToInteger(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (value < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

// KiB to GB: two steps of 1/1024, each exact for a power of two.
double kibiToGB(double kib) {
    return kib > 0 ? kib * perKibi * perKibi : 0;
}
// Bytes to GB: three steps of 1/1024.
double bytesToGB(double bytes) {
    return bytes > 0 ? bytes * perKibi * perKibi * perKibi : 0;
}

// Firmware and integrated graphics keep 0.1 to 2.7 GB of the installed memory from Windows, so
// the visible amount is always below what the person bought and knows ("16 GB"). Installed
// memory counts only between the visible amount and twice that: a virtual machine's firmware
// may list 1 GB while 26 GB are visible, or 16 TB.
double installedOrVisibleGB(double installedBytes, double visibleKiB) {
    const double visibleBytes = visibleKiB * 1024;
    if (installedBytes > 0 && visibleKiB > 0 && visibleBytes <= installedBytes &&
        installedBytes <= 2 * visibleBytes)
        return bytesToGB(installedBytes);
    return kibiToGB(visibleKiB);
}

} // namespace

HardwareResult mapInventory(const psInfo& document) {
    HardwareResult result;
    result.OSName = cleanSpace(document.OS.Caption);
    result.OSVersion = document.OS.Version + " (Build " + document.OS.BuildNumber + ")";
    result.Architecture = document.OS.OSArchitecture;
    result.CPUName = cleanSpace(document.CPU.Name);
    result.Cores = truncateToInteger(document.CPU.Cores);
    result.Threads = truncateToInteger(document.CPU.Threads);
    result.MaxClockMHz = truncateToInteger(document.CPU.MaxClockMHz);
    // "> 0" is false for NaN too, so a value that is not a number leaves the field at 0.
    result.VisibleRAMGB = kibiToGB(document.OS.TotalVisibleMemorySize);
    result.RAMGB = installedOrVisibleGB(document.InstalledMemory, document.OS.TotalVisibleMemorySize);
    result.FreeRAMGB = kibiToGB(document.OS.FreePhysicalMemory);
    result.FreeDiskGB = bytesToGB(document.Disk.FreeSpace);
    result.DiskSizeGB = bytesToGB(document.Disk.Size);
    result.NPU = !document.NPUs.empty();
    return result;
}
