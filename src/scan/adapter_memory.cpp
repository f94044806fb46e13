/*
 * Turns an adapter's device ID into a PCI vendor and device pair and uses that pair to look up its
 * real memory size when the inventory's figure is capped. DXGI is asked first, and the
 * display-class keys only if it gave no non-zero match. Byte amounts become GB and are rounded up
 * when just short of a whole number. One entry point returns the figure for an entry, the other
 * overwrites it in an existing result.
 */
#include "scan/adapter_memory.h"

#include <algorithm>
#include <cmath>

#include "text/text_helpers.h"

namespace {

// "VEN_1002" with the prefix "VEN_": exactly four hexadecimal digits after it.
std::optional<uint32_t> hexField(std::string_view field, std::string_view prefix) {
    if (!startsWithIgnoringAsciiCase(field, prefix) || field.size() != prefix.size() + 4) return std::nullopt;
    uint32_t value = 0;
    for (char c : field.substr(prefix.size())) {
        c = lowerAscii(c);
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        // Four digits at most reach this, so the value stays within 0xFFFF: "73BF" goes 7, 0x73,
        // 0x73B, 0x73BF.
        value = value * 16 + uint32_t(digit);
    }
    return value;
}

// Keeps the smaller amount where several adapters pair and disagree; zero pairs with nothing.
void keepSmallest(std::optional<uint64_t>& smallest, uint64_t bytes) {
    if (bytes != 0) smallest = smallest ? std::min(*smallest, bytes) : bytes;
}

} // namespace

std::optional<pciIds> pciIdsOf(std::string_view deviceId) {
    // Bus, device ID and instance, separated by backslashes; only PCI IDs are DXGI's IDs.
    if (!startsWithIgnoringAsciiCase(deviceId, "PCI\\")) return std::nullopt;
    std::string_view device = deviceId.substr(4);
    // Without a second backslash find gives npos and substr keeps the whole rest, as the
    // registry's form needs.
    device = device.substr(0, device.find('\\'));
    std::optional<uint32_t> vendor, dev;
    while (!device.empty()) {
        const size_t end = device.find('&');
        const std::string_view field = device.substr(0, end);
        if (!vendor) vendor = hexField(field, "VEN_");
        if (!dev) dev = hexField(field, "DEV_");
        // The npos case needs its own branch: npos + 1 wraps to 0, so the last field would repeat
        // forever.
        device = end == std::string_view::npos ? std::string_view() : device.substr(end + 1);
    }
    if (!vendor || !dev) return std::nullopt;
    return pciIds{*vendor, *dev};
}

std::optional<uint64_t> pairedVideoMemory(std::string_view pnpDeviceId, const videoMemorySources& sources) {
    const std::optional<pciIds> ids = pciIdsOf(pnpDeviceId);
    if (!ids) return std::nullopt;
    std::optional<uint64_t> bytes;
    for (const dxgiAdapterMemory& adapter : sources.dxgi())
        if (pciIds{adapter.vendorId, adapter.deviceId} == *ids) keepSmallest(bytes, adapter.dedicatedBytes);
    if (bytes) return bytes;
    // ids holds a value here, so a key without PCI IDs yields an empty optional and cannot match.
    for (const displayClassMemory& key : sources.displayClass())
        if (pciIdsOf(key.matchingDeviceId) == ids) keepSmallest(bytes, key.memoryBytes);
    return bytes;
}

double installedVideoMemoryGB(double gb) {
    constexpr double kept = 64.0 / 1024; // 64 MiB in GB, exact
    if (!(gb > 0)) return gb;
    const double whole = std::ceil(gb);
    // 6141 MiB is about 5.997 GB, 3 MiB short of 6, so it becomes 6; exactly 64 MiB short stays
    // unchanged.
    return whole - gb < kept ? whole : gb;
}

double countedVideoMemoryGB(const psInfo::GPUInfo& entry, const videoMemorySources& sources) {
    constexpr double perGB = 1024.0 * 1024.0 * 1024.0;
    if (entry.AdapterRAM >= adapterRAMCap) {
        if (const std::optional<uint64_t> bytes = pairedVideoMemory(entry.PNPDeviceID, sources))
            return installedVideoMemoryGB(double(*bytes) / perGB);
    }
    // A capped entry that paired with nothing also lands here: 4293918720 bytes is 1 MiB short of
    // 4 GB and counts as 4.
    return entry.AdapterRAM > 0 ? installedVideoMemoryGB(entry.AdapterRAM / perGB) : 0;
}

void supplementCappedVideoMemory(HardwareResult& result, const psInfo::GPUInfo& chosen,
                                 const videoMemorySources& sources) {
    if (!(chosen.AdapterRAM >= adapterRAMCap)) return;
    const std::optional<uint64_t> bytes = pairedVideoMemory(chosen.PNPDeviceID, sources);
    if (bytes) result.VRAMGB = installedVideoMemoryGB(double(*bytes) / (1024.0 * 1024.0 * 1024.0));
}
