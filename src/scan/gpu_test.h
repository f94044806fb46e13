// The graphics card test: a Direct3D 12 device on the chosen adapter, DirectML on it, and the
// compute throughput of a shader whose every result is checked. A driver can hang or crash its
// caller, so the test runs in a child process (this program started again with an internal
// switch) that prints one small record; the parent reads the record, and a child that hangs,
// crashes or prints anything else ends only this test.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/adapter_memory.h"

struct gpuTestOutcome {
    double GFLOPS = 0;           // 0 without a verified measurement
    std::string FeatureLevel;    // the device's highest, such as "12_1"; empty without a device
    std::string ShaderModel;     // the device's highest, such as "6_6"; empty without a device
    bool DirectMLDevice = false; // DMLCreateDevice succeeded on the device
    // DirectML's operators on it (scan/directml_measure.h): the figures, whether the
    // single-precision results were right, and why not (DMLCreateDevice's failure, an operator's
    // error, or the first wrong value).
    double DirectMLGemmGFLOPS = 0;
    double DirectMLConvGFLOPS = 0;
    double DirectMLHalfGemmGFLOPS = 0;
    double DirectMLHalfConvGFLOPS = 0;
    bool DirectMLVerified = false;
    bool DirectMLWrongResults = false;
    std::string DirectMLError;
    std::string DirectMLHalfError;
    double DirectMLSetupMs = 0;
    std::string Error; // empty when the device ran the shader and every value was right
};

// The child's switch and its time limit.
inline constexpr std::string_view gpuTestSwitch = "--internal-gpu-test";
inline constexpr int64_t gpuTestTimeLimitMs = 15000;
// Thread groups per dispatch: 262144 threads, enough to fill the largest graphics cards.
inline constexpr uint32_t gpuTestGroups = 4096;
// What the timed dispatches should take in all.
inline constexpr double gpuTestTargetSeconds = 0.2;

// ---- the child ----

// The value thread `thread` stores after `loops` loop iterations: the sum of its chains, each
// its start value plus one per multiply-add.
float expectedGpuValue(uint32_t thread, uint32_t loops);

// Empty when every value is its expected one; otherwise the first wrong one, e.g.
// "wrong result from thread 17: 0 instead of 4216" (or a missing read-back).
std::string checkGpuValues(const std::vector<float>& values, uint32_t threads, uint32_t loops);

// The split of a total of loop iterations into dispatches of at most gpuMaxLoopsPerDispatch.
struct gpuWorkSplit {
    uint32_t loops = 1;
    uint32_t dispatches = 1;
};
gpuWorkSplit splitGpuWork(double totalLoops);

// The child's whole measurement on the adapter with these IDs.
gpuTestOutcome measureGraphicsCard(pciIds ids);

// The child's arguments after the switch: one "vvvv:dddd" of hexadecimal PCI IDs.
std::optional<pciIds> parseGpuTestIds(std::string_view text);

// The child's body, for a command line whose first argument after the program is gpuTestSwitch:
// measures, prints the record on standard output, returns the exit status (0, or 2 for
// arguments it does not understand).
int runGraphicsCardTestChild(const std::vector<std::string>& arguments);

// ---- the record between child and parent ----

// Lines "key=value" after a first line "tonvelo-gpu-test 2"; line breaks in values become blanks.
std::string gpuTestRecord(const gpuTestOutcome& outcome);

struct gpuRecordReading {
    bool ok = false;
    gpuTestOutcome outcome; // valid when ok
    std::string error;      // why not, when not ok
};
// Reads a record as gpuTestRecord writes it (CR LF line ends allowed, no other carriage return): every key
// exactly once, no other key, well-formed UTF-8, a finite GFLOPS figure, and a consistent whole (a figure
// only without an error and with a device).
gpuRecordReading parseGpuTestRecord(std::string_view text);

// ---- the parent ----

// Runs `program` with the switch and the IDs within the time limit and reads its record. No
// IDs: no adapter to test, and no child is started. Every failure of the child itself (no
// answer in time, a crash, an unreadable record) gives Error "GPU test failed: <reason>".
gpuTestOutcome runGraphicsCardTest(std::string_view program, const std::optional<pciIds>& ids,
                                   int64_t timeLimitMs = gpuTestTimeLimitMs);

// runGraphicsCardTest with this program's own executable: the check's step.
gpuTestOutcome testGraphicsCard(const std::optional<pciIds>& ids);
