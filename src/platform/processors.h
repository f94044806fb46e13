// The processors this process may run on and the instruction-set features they offer.
#pragma once

// Logical processors in this process's affinity, counted once at process start; 0 when the
// platform could not tell.
int logicalProcessorCount();

// Whether the processor offers feature n, numbered as Windows' IsProcessorFeaturePresent does
// (38 SSE4.2, 39 AVX, 40 AVX2). Elsewhere only these three are known; any other n is false.
bool processorFeature(int feature);
