// Prints a table of whole checks and one line "ratio scan_overhead <median>": the pipeline's
// wall time in milliseconds less the PowerShell call and the windows of the processor test
// (0.85 s) and of the vector throughput test (0.3 s), that is what the check itself adds
// (nvidia-smi and library look-ups, thread start-up, memory and disk tests, evaluation, cards).
// The PowerShell stand-in answers with a fixed Windows 11 document.
// Options: --rounds N (default 5).
#include "check/pipeline.h"
#include "platform/environment.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using monotonic = std::chrono::steady_clock;

constexpr double cpuWindowMs = 850;
constexpr double vectorWindowMs = 300;

#ifdef _WIN32
constexpr char pathListSeparator = ';';
#else
constexpr char pathListSeparator = ':';
#endif

double millisecondsSince(monotonic::time_point start) {
    return std::chrono::duration<double, std::milli>(monotonic::now() - start).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Each step of one check, timed where the pipeline calls it.
struct stepTimes {
    double PowerShell = 0, Cpu = 0, Vector = 0, Memory = 0, Disk = 0;
};
stepTimes current;

template <typename Step> auto timed(double& into, Step step) {
    const monotonic::time_point start = monotonic::now();
    auto result = step();
    into = millisecondsSince(start);
    return result;
}

scanSteps timedSteps() {
    scanSteps steps;
    steps.collect = [] { return timed(current.PowerShell, collectPowerShellInfo); };
    steps.cpu = [] { return timed(current.Cpu, cpuBenchmark); };
    steps.cpuVector = [] { return timed(current.Vector, cpuVectorBenchmark); };
    steps.memory = [] { return timed(current.Memory, memoryBenchmark); };
    steps.disk = [] { return timed(current.Disk, diskBenchmark); };
    // The graphics card test's child has a figure of its own (gpu_bench); here it would only add
    // its time to every check.
    steps.gpu = [](const std::optional<pciIds>&) {
        gpuTestOutcome outcome;
        outcome.Error = "not run by this bench";
        return outcome;
    };
    return steps;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string_view(argv[i]) == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));

    setEnvironment("PATH", std::string(TONVELO_STANDIN_DIR) + pathListSeparator + environmentValue("PATH"));
    setEnvironment("FAKE_TOOL_STDOUT_FILE", std::string(TONVELO_SCAN_DOCUMENT));

    std::printf("scan_bench: %d whole checks with the PowerShell stand-in\n\n", rounds);
    std::printf("%5s | %8s %10s %8s %8s %8s %8s | %8s\n", "check", "total", "powershell", "cpu", "vector",
                "memory", "disk", "overhead");
    std::printf("%5s | %8s %10s %8s %8s %8s %8s | %8s\n", "", "ms", "ms", "ms", "ms", "ms", "ms", "ms");
    std::vector<double> overheads;
    for (int i = 0; i < rounds; ++i) {
        current = {};
        const monotonic::time_point start = monotonic::now();
        const scanOutcome outcome = safeRunFullScan(timedSteps());
        const double total = millisecondsSince(start);
        if (!outcome.result) {
            std::printf("the check failed: %s\n", outcome.error.c_str());
            return 1;
        }
        const double overhead = total - current.PowerShell - cpuWindowMs - vectorWindowMs;
        overheads.push_back(overhead);
        std::printf("%5d | %8.1f %10.1f %8.1f %8.1f %8.1f %8.1f | %8.1f\n", i + 1, total, current.PowerShell,
                    current.Cpu, current.Vector, current.Memory, current.Disk, overhead);
    }
    std::printf("\nratio scan_overhead %.1f\n", median(overheads));
    return 0;
}
