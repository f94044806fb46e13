// The graphics card test's whole child, timed from its start to its record as the check runs it:
// the product started with the internal switch on the given adapter. Prints one line per round
// and "gpu_test_ms <median>" (with the fastest run and the GFLOPS the child measured). With
// --directml it puts that DirectML.dll into the system folder for its rounds, expects DirectML's
// operators to be verified (the Vulkan driver comes from VK_ICD_FILENAMES, which Wine reads when
// it starts this program) and prints "gpu_test_ms_directml <median>" with DirectML's figures.
// Usage: gpu_bench --product PATH --ids vvvv:dddd [--rounds N] [--directml DLL]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "../bench/median.h"
#include "scan/gpu_test.h"

namespace {

// The rounds of one configuration; false when a child failed.
bool runRounds(const std::string& product, pciIds ids, int rounds, const char* name, bool directML) {
    std::printf("%5s | %8s %8s | %s\n", "run", "ms", "GFLOPS",
                directML ? "DirectML GEMM, convolution, half GEMM, half convolution GFLOPS; setup ms; error"
                         : "feature level, DirectML, error");
    std::vector<double> times, figures, gemm, conv, halfGemm, halfConv, setup;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const gpuTestOutcome o = runGraphicsCardTest(product, ids);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (directML)
            std::printf("%5d | %8.0f %8.1f | %.2f, %.2f, %.2f, %.2f; %.0f; %s\n", i + 1, ms, o.GFLOPS,
                        o.DirectMLGemmGFLOPS, o.DirectMLConvGFLOPS, o.DirectMLHalfGemmGFLOPS,
                        o.DirectMLHalfConvGFLOPS, o.DirectMLSetupMs,
                        o.DirectMLError.empty() ? "-" : o.DirectMLError.c_str());
        else
            std::printf("%5d | %8.0f %8.1f | %s, %s, %s\n", i + 1, ms, o.GFLOPS, o.FeatureLevel.c_str(),
                        o.DirectMLDevice ? "DirectML" : "no DirectML",
                        o.Error.empty() ? "-" : o.Error.c_str());
        if (!o.Error.empty() || (directML && !o.DirectMLVerified)) return false;
        times.push_back(ms);
        figures.push_back(o.GFLOPS);
        gemm.push_back(o.DirectMLGemmGFLOPS), conv.push_back(o.DirectMLConvGFLOPS);
        halfGemm.push_back(o.DirectMLHalfGemmGFLOPS), halfConv.push_back(o.DirectMLHalfConvGFLOPS);
        setup.push_back(o.DirectMLSetupMs);
    }
    std::printf("\n%s %.0f\n%s_fastest %.0f\n", name, median(times), name,
                *std::min_element(times.begin(), times.end()));
    if (directML)
        std::printf("directml_gflops gemm %.2f conv %.2f half_gemm %.2f half_conv %.2f setup_ms %.0f\n",
                    median(gemm), median(conv), median(halfGemm), median(halfConv), median(setup));
    else
        std::printf("gpu_gflops %.1f\n", median(figures));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    std::string product, directMLLibrary;
    std::optional<pciIds> ids;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
        if (option == "--product") product = argv[i + 1];
        if (option == "--ids") ids = parseGpuTestIds(argv[i + 1]);
        if (option == "--directml") directMLLibrary = argv[i + 1];
    }
    if (product.empty() || !ids) {
        std::fprintf(stderr,
                     "usage: gpu_bench --product PATH --ids vvvv:dddd [--rounds N] [--directml DLL]\n");
        return 2;
    }
    std::printf("gpu_bench: %d runs of the graphics card test's child\n\n", rounds);
    // The check runs in the product's window process, whose desktop exists: so does this one's.
    // Otherwise every child would start Wine's desktop process (explorer.exe) on its own first.
    GetDesktopWindow();
    if (directMLLibrary.empty()) return runRounds(product, *ids, rounds, "gpu_test_ms", false) ? 0 : 1;

    // With DirectML where Windows keeps it.
    namespace fs = std::filesystem;
    std::error_code error;
    wchar_t folder[MAX_PATH];
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    const fs::path target = fs::path(std::wstring(folder, n)) / "DirectML.dll";
    if (fs::exists(target, error)) {
        std::printf("gpu_test_ms_directml skipped: the prefix already has a DirectML.dll\n");
        return 1;
    }
    if (!fs::copy_file(directMLLibrary, target, error)) {
        std::printf("gpu_test_ms_directml skipped: %s not copied (%s)\n", directMLLibrary.c_str(),
                    error.message().c_str());
        return 1;
    }
    const bool ok = runRounds(product, *ids, rounds, "gpu_test_ms_directml", true);
    fs::remove(target, error);
    return ok ? 0 : 1;
}
