// The video memory of the chosen adapter where the inventory cannot tell it: AdapterRAM is a
// 32-bit value, so every adapter with 4 GB or more reports the same 4293918720 (or 4294967295).
// The amount then comes from DXGI or the registry, paired with the inventory entry by its PCI
// vendor and device IDs, never by list position or name.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/video_memory.h"
#include "scan/hardware_result.h"
#include "scan/inventory_document.h"

struct pciIds {
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    bool operator==(const pciIds&) const = default;
};

// The VEN_ and DEV_ IDs (four hexadecimal digits each) of a PCI device ID in any letter case,
// such as PCI\VEN_1002&DEV_73BF&SUBSYS_0E3A1002&REV_C1\6&1B5D6C4B&0&00000019 or the registry's
// pci\ven_1002&dev_73bf. None for another bus or without both IDs (ROOT\BASICDISPLAY\0000,
// PCI\VEN_8086&CC_0300, an empty text).
std::optional<pciIds> pciIdsOf(std::string_view deviceId);

// From 4293918720 (4 GiB less 1 MiB) up, AdapterRAM stands for any amount of 4 GB or more.
inline constexpr double adapterRAMCap = 4293918720.0;

// Where the video memory comes from; the platform's by default, fixtures in tests.
struct videoMemorySources {
    std::vector<dxgiAdapterMemory> (*dxgi)() = dxgiAdapterMemories;
    std::vector<displayClassMemory> (*displayClass)() = displayClassMemories;
};

// The video memory in bytes of the adapter with this PNPDeviceID: the DedicatedVideoMemory of
// the DXGI adapter with equal IDs; where DXGI has none, the qwMemorySize of the display-class
// key whose MatchingDeviceId has equal IDs; otherwise none. A zero amount pairs with nothing;
// where several adapters pair and disagree, the smallest amount counts. The registry is read
// only when DXGI has no match, and neither when the PNPDeviceID carries no PCI IDs.
std::optional<uint64_t> pairedVideoMemory(std::string_view pnpDeviceId,
                                          const videoMemorySources& sources = {});

// A card's memory as the person bought it: drivers keep a few MiB for themselves (nvidia-smi
// says 6141 MiB of a 6 GB card, DXGI 16368 MiB of a 16 GB Radeon) and AdapterRAM's cap lies
// 1 MiB below 4 GiB. A positive amount less than 64 MiB below a whole number of GB counts as
// that number; any other amount, 0, negatives and NaN come back unchanged.
double installedVideoMemoryGB(double gb);

// An entry's video memory as the check would count it, in GB: its AdapterRAM, or at the cap the
// paired amount where one pairs, with installedVideoMemoryGB applied; 0 for no positive amount.
double countedVideoMemoryGB(const psInfo::GPUInfo& entry, const videoMemorySources& sources = {});

// When the chosen entry's AdapterRAM is at the cap: VRAMGB = pairedVideoMemory / 2^30 (counted
// as installedVideoMemoryGB says) where it pairs. Otherwise, and where nothing pairs, VRAMGB
// stays as it is and nothing is asked.
void supplementCappedVideoMemory(HardwareResult& result, const psInfo::GPUInfo& chosen,
                                 const videoMemorySources& sources = {});
