/*
 * Runs the product's vector test and the harness's probe one after the other, divides the two
 * figures of each pair, and reports the median of those quotients. The probe gets the product's
 * window length and the logical processor count, at least 1.
 */
#include "cpu_vector_figure.h"
#include "vector_peak.h"

#include "platform/processors.h"
#include "scan/cpu_vector.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "median.h"

void runCpuVectorFigure(int rounds, int trials) {
    const int threads = std::max(logicalProcessorCount(), 1);
    const double seconds = cpuVectorWindowNs / 1e9;
    std::printf("\ncpu_vector: %d rounds of %d trials; vector test and peak probe on %d threads\n", rounds,
                trials, threads);
    std::printf("%5s | %9s %-9s | %9s %-9s | %6s\n", "trial", "product", "path", "probe", "path", "ratio");
    std::printf("%5s | %9s %-9s | %9s %-9s | %6s\n", "", "GFLOPS", "", "GFLOPS", "", "");
    std::vector<double> product, probe, ratios;
    std::string productPath, probePath;
    for (int i = 0; i < rounds * trials; ++i) {
        // Even trials run the product first and odd ones the probe, so a steady drift in clock
        // speed favours neither side.
        const bool productFirst = i % 2 == 0;
        cpuVectorResult p;
        if (productFirst) p = cpuVectorBenchmark();
        const vectorPeak peak = vectorPeakGflops(threads, seconds);
        if (!productFirst) p = cpuVectorBenchmark();
        product.push_back(p.GFLOPS);
        probe.push_back(peak.GFLOPS);
        // A probe figure of 0 gives a ratio of 0 instead of a division by zero, and that 0 still
        // counts in the median.
        ratios.push_back(peak.GFLOPS > 0 ? p.GFLOPS / peak.GFLOPS : 0);
        // Overwritten on every trial, so the summary and the note below compare the paths of the
        // last trial.
        productPath = p.Path;
        probePath = peak.Path;
        std::printf("%3d.%d | %9.1f %-9s | %9.1f %-9s | %6.3f\n", i / trials + 1, i % trials + 1, p.GFLOPS,
                    p.Path.c_str(), peak.GFLOPS, peak.Path.c_str(), ratios.back());
        std::fflush(stdout);
    }
    std::printf("medians: vector test %.1f GFLOPS (%s), peak probe %.1f GFLOPS (%s)\n", median(product),
                productPath.c_str(), median(probe), probePath.c_str());
    if (productPath != probePath)
        std::printf("note: the product and the probe ran different instruction sets\n");
    std::printf("ratio cpu_vector %.3f\n", median(ratios));
}
