// Choosing the most capable display adapter of the inventory, and refining an NVIDIA
// adapter's data through nvidia-smi.
#pragma once

#include <cstdint>
#include <string_view>

#include "scan/adapter_memory.h"
#include "scan/hardware_result.h"
#include "scan/inventory_document.h"

// -100 basic or remote-display drivers, 30 NVIDIA, 20 AMD/Radeon, 15 Intel Arc, 5 other
// Intel, 0 anything else; tested on the lower-cased name without the trademark marks "(r)",
// "(tm)", "®" and "™" (Windows says "Intel(R) Arc(TM) A770 Graphics"), first match wins.
int64_t adapterScore(std::string_view name);

// Fills GPUName, GPUVendor, GPUDriver and VRAMGB (AdapterRAM as installedVideoMemoryGB counts
// it) from the highest-scoring entry of GPUs and returns that entry, or null for an empty list.
// Of equal scores the earliest entry stays, except that between two entries that are both not
// NVIDIA a later one with more video memory (countedVideoMemoryGB, which asks sources only for
// entries at the AdapterRAM cap) replaces it: Windows often lists a Ryzen's integrated "AMD
// Radeon(TM) Graphics" before the Radeon card. The vendor words are tested like the score's;
// the name is shown as Windows gives it. An empty list or name gives tr("not_detected") and
// "Unknown".
const psInfo::GPUInfo* chooseGPU(HardwareResult& result, const psInfo& document,
                                 const videoMemorySources& sources = {});

// For an "NVIDIA" adapter: asks nvidia-smi (first through PATH, then under ProgramFiles) for
// name, memory and driver, and sets CUDA when it answers. Failures change nothing. True when
// the tool supplied the video memory (it answered and its memory field parsed).
bool supplementNvidiaInfo(HardwareResult& result);

// The answer part of supplementNvidiaInfo, on nvidia-smi's standard output: trimmed, first line,
// split at commas. With at least three fields it sets GPUName, GPUDriver, CUDA and (when the
// memory field is a decimal number of MiB) VRAMGB as installedVideoMemoryGB counts it, and
// returns true; otherwise nothing changes.
// memorySupplied, where given, tells whether VRAMGB was set.
bool applyNvidiaSmiAnswer(std::string_view output, HardwareResult& result, bool* memorySupplied = nullptr);

// True when the path is not empty, exists (links followed) and is not a directory.
bool fileExists(std::string_view path);
