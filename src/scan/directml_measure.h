// The DirectML part of the graphics card test's child: a matrix multiply and a convolution
// through DirectML on the card, in single precision and, where DirectML takes FLOAT16 tensors, in
// half precision; each first as a small probe checked in full, then sized from the probe so that
// no dispatch runs past longestDispatchSeconds, timed, and checked on a fixed sample of rows.
// A figure without right results is no figure.
#pragma once

#include <string>

struct gpuDevice;

struct directMLFigures {
    double GemmGFLOPS = 0; // single precision; 0 without a verified measurement
    double ConvGFLOPS = 0;
    double HalfGemmGFLOPS = 0; // half precision; 0 where unsupported, wrong or not measured
    double HalfConvGFLOPS = 0;
    bool Verified = false;     // both single-precision operators ran and every checked value was right
    bool WrongResults = false; // a single-precision operator ran without an error and computed wrongly
    std::string Error;         // why not verified; empty when verified
    std::string HalfError;     // why there are no half-precision figures, when there are none
    double SetupMs = 0;        // creating, compiling, initialising and first executions, all operators
};

// On a device where createDirectMLDevice succeeded.
directMLFigures measureDirectMLOperators(gpuDevice* device);

// A run's time: its timestamps where they agree with the fence, which also holds the submission
// and the wait, otherwise the fence.
double measuredSeconds(double timestampSeconds, double fenceSeconds);
