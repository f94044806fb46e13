// One complete hardware check: inventory query, adapter choice, library and instruction-set
// checks, the graphics card test, the three performance tests and the processor's vector
// throughput, evaluation and cards, publishing each stage.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/power_status.h"
#include "scan/adapter_memory.h"
#include "scan/benchmarks.h"
#include "scan/cpu_vector.h"
#include "scan/gpu_test.h"
#include "scan/hardware_result.h"
#include "scan/powershell_query.h"

// Exactly one of the two is present; failure says what kind of fault the error is.
struct scanOutcome {
    std::shared_ptr<HardwareResult> result;
    std::string error;
    checkFailure failure = failureNone;
};

// The steps that touch the machine or can fault. A check uses the real ones; tests put in
// fast or failing ones to follow the pipeline's own logic.
struct scanSteps {
    // A check without a window puts in the query with its time limit.
    std::function<powerShellOutcome()> collect = collectPowerShellInfo;
    decltype(&cpuBenchmark) cpu = cpuBenchmark;
    decltype(&cpuVectorBenchmark) cpuVector = cpuVectorBenchmark;
    decltype(&memoryBenchmark) memory = memoryBenchmark;
    decltype(&diskBenchmark) disk = diskBenchmark;
    powerStatus (*power)() = currentPowerStatus;
    void (*evaluate)(HardwareResult&) = nullptr; // null: evaluateResult
    videoMemorySources videoMemory;              // DXGI and the registry, for AdapterRAM at its cap
    // The graphics card test on the chosen adapter's PCI IDs (none without a PCI adapter). The
    // real one starts this program's own executable as its child: a program that runs checks
    // and does not answer gpuTestSwitch itself (tests, tools) must put in its own.
    gpuTestOutcome (*gpu)(const std::optional<pciIds>&) = testGraphicsCard;
};

// Returns the finished record, or no record and the inventory query's error.
scanOutcome runFullScan(const scanSteps& steps = {});

// A check that ended in a fault: no record, the tr("unexpected_error") text with the reason.
scanOutcome unexpectedFailure(std::string_view reason);

// runFullScan behind a guard: any exception raised on this thread becomes the
// tr("unexpected_error") text with the exception's message, and no record.
scanOutcome safeRunFullScan(const scanSteps& steps = {});
