// What would help: for each use that is not "suitable", the smallest set of changes to this PC
// that makes it suitable, found by running the same rules, estimate and cap on a changed copy of
// the record (so the advice can never disagree with the ratings), and the time the use would
// then take. The changes, in the order a person would try them: an updated graphics driver,
// 64-bit Windows 10 or 11, more memory, a graphics card of a reference class, a PC with more
// threads. docs/estimate.md has the reference classes and their sources.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/estimate.h"
#include "evaluation/uses.h"
#include "scan/hardware_result.h"

enum class changeKind { driver, windows, memory, graphicsCard, threads };

struct hardwareChange {
    changeKind kind = changeKind::driver;
    int64_t to = 0; // GB of memory, GB of video memory or threads; 0 for the driver and Windows
};
bool operator==(const hardwareChange& a, const hardwareChange& b);

// A graphics card class: its video memory and the single-precision GEMM throughput a current card
// of that class reaches through DirectML (its vendor-published FP32 peak times
// directMLGemmShareOfShader, the multiply-add shader taken to reach the peak).
struct graphicsCardClass {
    int64_t videoMemoryGB;
    double gemmGflops;
};
const std::array<graphicsCardClass, 4>& graphicsCardClasses();

// The record as it would be with the changes: a working driver gives CUDA (NVIDIA) or right
// DirectML results; supported Windows; the memory; a DirectML card of the class with its
// reference figures; a PC with that many threads, its processor throughput scaled with them.
HardwareResult withChanges(const HardwareResult& result, const std::vector<hardwareChange>& changes);

struct useAdvice {
    useKind use = useVocal;
    std::vector<hardwareChange> changes; // empty when no set of changes makes the use suitable
    songEstimate estimateWith;           // the estimate on the changed record
};

// No advice where the use is suitable already.
std::optional<useAdvice> adviceFor(useKind use, const HardwareResult& result);

// The single change that makes the most of the uses that are not suitable suitable (ties: the
// earlier change in the order, then the smaller step), with the uses it makes suitable and their
// estimates; none where no single change makes any use suitable.
struct helpfulChange {
    hardwareChange change;
    std::vector<useKind> uses;
    std::vector<songEstimate> estimates; // one per use
};
std::optional<helpfulChange> mostHelpfulChange(const HardwareResult& result);

// "driver", "windows", "memory", "graphicsCard", "threads": the JSON record's keys.
const char* changeKey(changeKind kind);
// "16 GB of memory", "a graphics card with 8 GB (CUDA or DirectML)", …, in the current language.
std::string changeText(const hardwareChange& change);
// The changes joined with " + ": "16 GB of memory + a PC with 8 threads".
std::string changesText(const std::vector<hardwareChange>& changes);
// The changes joined with " + ", then the time they give: "16 GB of memory + a PC with 8 threads,
// then about 3 min · processor"; or that no change found makes the use suitable.
std::string adviceText(const useAdvice& advice);
// "What would help most: a graphics card with 8 GB (CUDA or DirectML): Vocal Extraction about
// 15 s, Voice Clone about 30 s."
std::string mostHelpfulText(const helpfulChange& change);
