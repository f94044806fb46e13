// What the product's pipeline makes of an inventory document, computed in the test's own
// process: the document stands in for the PowerShell query and the figures a product run
// measured stand in for this process's own performance tests.
#pragma once

#include <memory>
#include <string>

#include "platform/local_time.h"
#include "scan/adapter_memory.h"
#include "scan/hardware_result.h"

// What the check measured and when it ended: the parts of a report that depend on the moment.
struct measuredValues {
    double cpu = 0, memory = 0, write = 0, read = 0;
    double cpuVector = 0; // the processor's AI throughput, as the report rounds it
    double cpuVectorWall = 0;
    double busyShare = 0; // of other programs during the processor's test
    std::string cpuVectorPath;
    // The graphics card test the product's child ran: its figure, feature level and DirectML
    // device, or why there is none.
    double gpuCompute = 0;
    std::string featureLevel;
    bool directMLDevice = false;
    std::string gpuTestError;
    localTime created;
};

// The record of the document with the measured values, and video memory from the given sources
// (by default this process's own DXGI and registry).
std::shared_ptr<const HardwareResult> expectedRecord(const std::string& document, const measuredValues& m,
                                                     const videoMemorySources& videoMemory = {});
