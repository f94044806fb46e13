// The fastest the processor test's chain can run: a plain timed loop of its four dependent
// operations, limited only by their latency.
#pragma once

// Billions of operations per second summed over this many threads, each running the chain for
// about `seconds` and timing itself, so thread start-up is not counted.
double chainLimitGops(int threads, double seconds);
