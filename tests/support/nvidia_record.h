// An NVIDIA adapter as the inventory gives it before nvidia-smi is asked: AdapterRAM's 32-bit
// cap as its video memory. Shared by the nvidia-smi tests and the nvidia-smi fuzz target, which
// links no test library, so it lives in this header alone.
#pragma once

#include "scan/hardware_result.h"

inline HardwareResult nvidiaRecord() {
    HardwareResult result;
    result.GPUName = "NVIDIA GeForce RTX 4070";
    result.GPUVendor = "NVIDIA";
    result.GPUDriver = "31.0.15.4601";
    result.VRAMGB = 3.9990234375;
    return result;
}
