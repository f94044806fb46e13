// The record of one hardware check, from inventory to evaluation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum cardState : int64_t {
    cardNeutral = 0,
    cardOK = 1,
    cardWarning = 2,
    cardCritical = 3,
};

// One of the six hardware cards.
struct ResultCard {
    std::string Label;
    std::string Value;
    std::string Detail;
    int64_t State = cardNeutral;
};

enum suitabilityLevel : int64_t {
    levelBad = 0,
    levelLimited = 1,
    levelGood = 2,
    levelExcellent = 3,
};

// GB = 2^30 bytes throughout. 0 in a measured number means "not reported / not measured".
struct HardwareResult {
    std::string OSName;
    std::string OSVersion;
    std::string Architecture;
    std::string CPUName;
    int64_t Cores = 0;
    int64_t Threads = 0;
    int64_t MaxClockMHz = 0;
    double RAMGB = 0;        // installed where known, else what Windows can use
    double VisibleRAMGB = 0; // what Windows can use
    double FreeRAMGB = 0;
    std::string GPUName;
    std::string GPUVendor;
    std::string GPUDriver;
    double VRAMGB = 0;
    bool CUDA = false;
    bool NPU = false;
    bool DirectX12 = false;
    bool DirectML = false;
    bool SSE42 = false;
    bool AVX = false;
    bool AVX2 = false;
    double FreeDiskGB = 0;
    double DiskSizeGB = 0;
    double CPUGOps = 0;
    double MemoryGBps = 0;
    double DiskWriteMBps = 0;
    double DiskReadMBps = 0;
    // Measured AI throughput: FMA chains on every logical processor, and a compute shader on
    // the chosen graphics card run in a child process (0: not measured; GPUTestError says why).
    // CPUVectorGFLOPS is what the PC gives when the application has it to itself: the verified
    // operations per second of processor time the workers got, times the workers. The wall-clock
    // figure beside it falls with every other program that runs during the test.
    double CPUVectorGFLOPS = 0;
    double CPUVectorWallGFLOPS = 0;
    double CPUBusyShare = 0;   // 0 to 1: the share of the workers' wall time other programs took
    std::string CPUVectorPath; // "AVX2+FMA", "AVX" or "SSE2"
    double GPUComputeGFLOPS = 0;
    std::string D3D12FeatureLevel; // highest supported, such as "12_1"; empty without a device
    bool DirectMLDevice = false;   // DMLCreateDevice succeeded on that device
    // DirectML's matrix multiply and convolution on that device, every figure from verified
    // results (0: not measured); half precision where DirectML takes FLOAT16 tensors.
    double DirectMLGemmGFLOPS = 0;
    double DirectMLConvGFLOPS = 0;
    double DirectMLHalfGemmGFLOPS = 0;
    double DirectMLHalfConvGFLOPS = 0;
    bool DirectMLVerified = false;     // the single-precision results were right
    bool DirectMLWrongResults = false; // every call succeeded and a result was wrong
    std::string DirectMLHalfError;     // why there are no half-precision figures
    double DirectMLSetupMs = 0;        // creating, compiling and first executions of the operators
    std::string DirectMLError;         // why DirectML is false; empty when it is true
    std::string GPUTestError;          // empty when the graphics card test succeeded
    bool OnBattery = false;            // on battery power or in battery saver when the short tests began
    int64_t Level = levelBad;
    std::string Title;
    std::string Badge;
    std::string Summary;
    std::vector<ResultCard> Cards;
    std::vector<std::string> Recommendations;
    std::string VocalRating;
    std::string MIDIRating;
    std::string VoiceRating;
    std::string MaxQualityRating;
};
