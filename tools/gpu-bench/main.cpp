// The graphics card test's whole child, timed from its start to its record as the check runs it:
// the product started with the internal switch on the given adapter. Prints one line per round
// and "gpu_test_ms <median>" (with the fastest run and the GFLOPS the child measured).
// Usage: gpu_bench --product PATH --ids vvvv:dddd [--rounds N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "scan/gpu_test.h"

int main(int argc, char** argv) {
    int rounds = 5;
    std::string product;
    std::optional<pciIds> ids;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
        if (option == "--product") product = argv[i + 1];
        if (option == "--ids") ids = parseGpuTestIds(argv[i + 1]);
    }
    if (product.empty() || !ids) {
        std::fprintf(stderr, "usage: gpu_bench --product PATH --ids vvvv:dddd [--rounds N]\n");
        return 2;
    }
    std::printf("gpu_bench: %d runs of the graphics card test's child\n\n%5s | %8s %8s | %s\n", rounds, "run",
                "ms", "GFLOPS", "feature level, DirectML, error");
    // The check runs in the product's window process, whose desktop exists: so does this one's.
    // Otherwise every child would start Wine's desktop process (explorer.exe) on its own first.
    GetDesktopWindow();
    std::vector<double> times, figures;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const gpuTestOutcome o = runGraphicsCardTest(product, ids);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%5d | %8.0f %8.1f | %s, %s, %s\n", i + 1, ms, o.GFLOPS, o.FeatureLevel.c_str(),
                    o.DirectMLDevice ? "DirectML" : "no DirectML", o.Error.empty() ? "-" : o.Error.c_str());
        if (!o.Error.empty()) return 1;
        times.push_back(ms);
        figures.push_back(o.GFLOPS);
    }
    std::sort(times.begin(), times.end());
    std::sort(figures.begin(), figures.end());
    std::printf("\ngpu_test_ms %.0f\ngpu_test_ms_fastest %.0f\ngpu_gflops %.1f\n", times[times.size() / 2],
                times.front(), figures[figures.size() / 2]);
    std::fflush(stdout);
    return 0;
}
