#include "platform/gpu_compute.h"

// Direct3D 12 exists on Windows only; the portable core's tests replace the child that calls this.
gpuDeviceOpening openGpuDevice(uint32_t, uint32_t) {
    return {nullptr, {}, {}, "no Direct3D 12 on this platform"};
}

std::string createDirectMLDevice(gpuDevice*) {
    return "no DirectML on this platform";
}

gpuComputeRun runGpuCompute(gpuDevice*, uint32_t, uint32_t, uint32_t) {
    gpuComputeRun run;
    run.error = "no Direct3D 12 on this platform";
    return run;
}

void closeGpuDevice(gpuDevice*) {}
