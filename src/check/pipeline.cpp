#include "check/pipeline.h"

#include <exception>

#include "check/scan_state.h"
#include "evaluation/cards.h"
#include "evaluation/evaluate.h"
#include "platform/environment.h"
#include "platform/processors.h"
#include "scan/adapter_memory.h"
#include "scan/gpu_selection.h"
#include "scan/windows_path.h"
#include "text/catalogue.h"
#include "text/format.h"

namespace {

// The environment variable is read anew for each path.
bool systemLibraryPresent(std::string_view library) {
    return fileExists(joinWindowsPath({environmentValue("SystemRoot"), "System32", library}));
}

// Why DirectML does not count, in the order a person would look: the library, then the device
// it was asked for; empty where it counts.
std::string directMLReason(bool library, const gpuTestOutcome& gpu) {
    if (!library) return tr("directml_no_library");
    if (gpu.DirectMLDevice && gpu.DirectMLVerified) return {};
    if (!gpu.DirectMLError.empty()) return gpu.DirectMLError;
    if (!gpu.Error.empty()) return gpu.Error;
    return tr("directml_no_device");
}

} // namespace

scanOutcome runFullScan(const scanSteps& steps) {
    setStage(8, tr("stage_system"));
    powerShellOutcome inventory = steps.collect();
    if (!inventory.ok) return {nullptr, inventory.error, inventory.failure};

    auto record = std::make_shared<HardwareResult>(mapInventory(inventory.document));

    setStage(25, tr("stage_gpu"));
    const psInfo::GPUInfo* chosen = chooseGPU(*record, inventory.document, steps.videoMemory);
    const bool memoryFromNvidiaSmi = supplementNvidiaInfo(*record);
    // AdapterRAM stops at 4 GB; unless nvidia-smi said more, DXGI or the registry may.
    if (chosen != nullptr && !memoryFromNvidiaSmi)
        supplementCappedVideoMemory(*record, *chosen, steps.videoMemory);
    const std::optional<pciIds> chosenIds =
        chosen != nullptr ? pciIdsOf(chosen->PNPDeviceID) : std::optional<pciIds>();
    inventory = {}; // the document is not needed past the adapter choice
    record->DirectX12 = systemLibraryPresent("d3d12.dll");
    const bool directMLLibrary = systemLibraryPresent("DirectML.dll");
    record->SSE42 = processorFeature(38);
    record->AVX = processorFeature(39);
    record->AVX2 = processorFeature(40);

    // Throttled by the power plan, the short tests measure less than the PC can do.
    record->OnBattery = runsOnBatteryPower(steps.power());
    setStage(36, tr("stage_gpu_compute"));
    const gpuTestOutcome gpu = steps.gpu(chosenIds);
    record->GPUComputeGFLOPS = gpu.GFLOPS;
    record->D3D12FeatureLevel = gpu.FeatureLevel;
    record->DirectMLDevice = gpu.DirectMLDevice;
    record->DirectMLGemmGFLOPS = gpu.DirectMLGemmGFLOPS;
    record->DirectMLConvGFLOPS = gpu.DirectMLConvGFLOPS;
    record->DirectMLHalfGemmGFLOPS = gpu.DirectMLHalfGemmGFLOPS;
    record->DirectMLHalfConvGFLOPS = gpu.DirectMLHalfConvGFLOPS;
    record->DirectMLVerified = gpu.DirectMLVerified;
    record->DirectMLWrongResults = gpu.DirectMLWrongResults;
    record->DirectMLHalfError = gpu.DirectMLHalfError;
    record->DirectMLSetupMs = gpu.DirectMLSetupMs;
    record->GPUTestError = gpu.Error;
    // Windows 10 1903 and later ship the library whether or not a device can run it, and a
    // driver can run DirectML's operators without an error and compute garbage: DirectML counts
    // where the library is there, DMLCreateDevice succeeded on the chosen adapter, and its matrix
    // multiply and convolution gave right results there.
    record->DirectML = directMLLibrary && gpu.DirectMLDevice && gpu.DirectMLVerified;
    record->DirectMLError = directMLReason(directMLLibrary, gpu);

    setStage(46, tr("stage_cpu_bench"));
    record->CPUGOps = steps.cpu();

    setStage(55, tr("stage_cpu_vector"));
    const cpuVectorResult vector = steps.cpuVector();
    record->CPUVectorGFLOPS = vector.GFLOPS;
    record->CPUVectorWallGFLOPS = vector.WallGFLOPS;
    record->CPUBusyShare = vector.BusyShare;
    record->CPUVectorPath = vector.Path;

    setStage(63, tr("stage_memory_bench"));
    record->MemoryGBps = steps.memory();

    setStage(79, tr("stage_disk_bench"));
    const auto [writeRate, readRate] = steps.disk();
    record->DiskWriteMBps = writeRate;
    record->DiskReadMBps = readRate;

    setStage(94, tr("stage_evaluate"));
    (steps.evaluate ? steps.evaluate : evaluateResult)(*record);
    record->Cards = resultCards(*record);
    return {record, {}};
}

scanOutcome unexpectedFailure(std::string_view reason) {
    return {nullptr, format("%s: %v", {tr("unexpected_error"), reason}), failureUnexpected};
}

scanOutcome safeRunFullScan(const scanSteps& steps) {
    try {
        return runFullScan(steps);
    } catch (const std::exception& fault) {
        return unexpectedFailure(fault.what());
    } catch (...) {
        // Not a standard exception: there is no message to show, so say what kind of fault it was.
        return unexpectedFailure("unknown fault (not a standard exception)");
    }
}
