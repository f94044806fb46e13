/*
 * Replays a check without measuring anything: expectedRecord stores the document and figures in
 * file-level variables, gives the pipeline step functions that read them back, and returns the
 * record built from them. The variables must be filled before runFullScan starts, and each call
 * overwrites them, so calls must not overlap.
 */
#include "expected_record.h"

#include "check/pipeline.h"
#include "scan/inventory_document.h"

namespace {

// The steps are plain function pointers, so what they answer lives here for one run.
std::string documentForSteps;
measuredValues measuredForSteps;
// A document that fails to decode reaches the pipeline as a failed query with the decoder's
// reason.
powerShellOutcome documentQuery() {
    decodeOutcome decoded = decodeInventory(documentForSteps);
    return {decoded.ok, decoded.document, decoded.ok ? "" : decoded.reason};
}
double measuredCpu() {
    return measuredForSteps.cpu;
}
double measuredMemory() {
    return measuredForSteps.memory;
}
diskRates measuredDisk() {
    // Write comes first, then read; both are doubles, so a swap would still compile.
    return {measuredForSteps.write, measuredForSteps.read};
}
cpuVectorResult measuredCpuVector() {
    cpuVectorResult result;
    result.GFLOPS = measuredForSteps.cpuVector;
    result.Path = measuredForSteps.cpuVectorPath;
    result.WallGFLOPS = measuredForSteps.cpuVectorWall;
    result.BusyShare = measuredForSteps.busyShare;
    return result;
}
// The product's own child measured the graphics card; this process answers no child switch.
gpuTestOutcome measuredGpu(const std::optional<pciIds>&) {
    // The adapter ids are ignored, so every adapter gets the same answer.
    gpuTestOutcome outcome;
    outcome.GFLOPS = measuredForSteps.gpuCompute;
    outcome.FeatureLevel = measuredForSteps.featureLevel;
    outcome.DirectMLDevice = measuredForSteps.directMLDevice;
    outcome.Error = measuredForSteps.gpuTestError;
    return outcome;
}

} // namespace

std::shared_ptr<const HardwareResult> expectedRecord(const std::string& document, const measuredValues& m,
                                                     const videoMemorySources& videoMemory) {
    documentForSteps = document;
    measuredForSteps = m;
    scanSteps steps;
    steps.collect = documentQuery;
    steps.cpu = measuredCpu;
    steps.cpuVector = measuredCpuVector;
    steps.gpu = measuredGpu;
    steps.memory = measuredMemory;
    steps.disk = measuredDisk;
    steps.videoMemory = videoMemory;
    // The tests check this pointer for null before using it.
    return runFullScan(steps).result;
}
