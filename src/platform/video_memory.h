// What Windows knows about the video memory of its display adapters beyond the 32-bit
// AdapterRAM of the inventory: DXGI's adapters and the display-class keys of the registry.
// Plain lists; pairing them with an inventory entry is the scan's business.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One DXGI adapter: its PCI vendor and device IDs and its DedicatedVideoMemory in bytes.
struct dxgiAdapterMemory {
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint64_t dedicatedBytes = 0;
};

// Every adapter DXGI enumerates (dxgi.dll loaded from the system folder at run time), in
// DXGI's order. Empty when DXGI is missing or fails; nothing is reported.
std::vector<dxgiAdapterMemory> dxgiAdapterMemories();

// One subkey of the display-class key: its MatchingDeviceId text and its
// HardwareInformation.qwMemorySize in bytes.
struct displayClassMemory {
    std::string matchingDeviceId;
    uint64_t memoryBytes = 0;
};

// Every subkey of the display-class key that holds both values, in the registry's order.
// Empty when the key cannot be read; subkeys without the two values are left out.
std::vector<displayClassMemory> displayClassMemories();
