// The peak multiply-add throughput of this machine's processors: the yardstick of the product's
// vector throughput test, written apart from it (its own instruction-set detection, hand-written
// instruction loops, its own chain count and timing).
#pragma once

#include <string>

struct vectorPeak {
    double GFLOPS = 0;
    std::string Path; // "AVX2+FMA", "AVX" or "SSE2", as the product names its paths
};

// Billions of single-precision operations per second summed over this many threads, each
// started and waiting until all are ready, then running 14 independent chains for about
// `seconds` and timing itself: thread start-up is not counted.
vectorPeak vectorPeakGflops(int threads, double seconds);
