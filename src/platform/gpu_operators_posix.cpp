/*
 * Stands in for the DirectML operators where there is no Direct3D 12: half precision is reported
 * as unsupported, and both runs ignore their arguments and return at once with an error and an
 * empty output.
 */
#include "platform/gpu_operators.h"

// Direct3D 12 exists on Windows only: openGpuDevice never gives a device here.
bool directMLSupportsHalf(gpuDevice*) {
    return false;
}

directMLRun runDirectMLGemm(gpuDevice*, gemmShape, tensorPrecision, const std::vector<uint8_t>&,
                            const std::vector<uint8_t>&, uint32_t) {
    directMLRun run;
    run.error = "no DirectML on this platform";
    return run;
}

directMLRun runDirectMLConvolution(gpuDevice*, convolutionShape, tensorPrecision, const std::vector<uint8_t>&,
                                   const std::vector<uint8_t>&, const std::vector<uint8_t>&, uint32_t) {
    directMLRun run;
    run.error = "no DirectML on this platform";
    return run;
}
