// The two operators that separation and voice models spend their time in, run through DirectML
// on the graphics card test's device: a matrix multiply (GEMM) and a 2-D convolution. The inputs
// come in and the output goes out as the tensors' raw bytes; making the inputs and checking the
// output is the caller's (scan/operator_check.h). Runs in the graphics card test's child only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct gpuDevice;

enum class tensorPrecision { single, half }; // FLOAT32, FLOAT16

// Out[M×N] = A[M×K] · B[K×N], row-major, batch 1.
struct gemmShape {
    uint32_t M = 0, K = 0, N = 0;
};

// Batch 1, NCHW: `channels` input planes of height × width, `filters` output planes of the same
// size; 3×3 filters, stride 1, padding 1 on every side, one bias per filter (cross-correlation, as
// models use it).
struct convolutionShape {
    uint32_t channels = 0, filters = 0, height = 0, width = 0;
};

struct directMLRun {
    std::vector<uint8_t> output; // the output tensor as the card left it
    double setupSeconds = 0;     // creating, compiling and initialising the operator and its
                                 // first, untimed execution (which builds the card's pipelines)
    double timestampSeconds = 0; // the timed executions between two timestamps; 0 without them
    double fenceSeconds = 0;     // the same from submission to the fence, on this processor's clock
    std::string error;           // empty on success
};

// Whether DirectML on the device takes FLOAT16 tensors (DML_FEATURE_TENSOR_DATA_TYPE_SUPPORT).
bool directMLSupportsHalf(gpuDevice* device);

// One untimed execution, then `repeats` timed ones of the same operator on the same inputs.
// createDirectMLDevice must have succeeded on the device.
directMLRun runDirectMLGemm(gpuDevice* device, gemmShape shape, tensorPrecision precision,
                            const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, uint32_t repeats);
directMLRun runDirectMLConvolution(gpuDevice* device, convolutionShape shape, tensorPrecision precision,
                                   const std::vector<uint8_t>& input, const std::vector<uint8_t>& filter,
                                   const std::vector<uint8_t>& bias, uint32_t repeats);
