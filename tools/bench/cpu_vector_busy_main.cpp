// The figure "cpu_vector_busy": the vector throughput test's figure (the one the estimates use,
// per processor-second) measured while another program keeps every logical processor busy, ÷ the
// same figure on the quiet machine. Prints a table and the lines
//   ratio cpu_vector_busy <median of busy / quiet>
//   ratio cpu_vector_busy_wall <the same for the wall-clock figure, for comparison>
//
// Usage: cpu_vector_busy_bench [--rounds N] [--trials K]
// Every trial runs the test once on the quiet machine and once on the busy one, in alternating
// order, and each figure's ratio is the median over the trials' busy / quiet: load from outside
// drifts, and the two runs of a trial are close in time. The caller makes the load: the program
// prints "load on?" and reads "on" once the load runs (scripts/bench starts stress-ng --cpu
// <nproc>), prints "load off?" and reads "off" once it has ended. Any other answer ends the
// program with status 1: without the load there is no figure.
#include "scan/cpu_vector.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "median.h"

namespace {

// Asks the caller to start or end the load, unless it already is as wanted; false when the
// caller did not confirm.
bool setLoad(bool& on, bool wanted) {
    if (on == wanted) return true;
    std::printf(wanted ? "load on?\n" : "load off?\n");
    std::fflush(stdout);
    char line[64];
    if (!std::fgets(line, sizeof line, stdin)) return false;
    std::string_view answer = line;
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r'))
        answer.remove_suffix(1);
    if (answer != (wanted ? "on" : "off")) return false;
    on = wanted;
    return true;
}

struct trial {
    cpuVectorResult Quiet, Busy;
};

} // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    int trials = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view a = argv[i];
        if (a == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--trials")
            trials = std::max(1, std::atoi(argv[i + 1]));
    }

    std::printf("cpu_vector_busy: %d rounds of %d trials; the vector test on %d threads, quiet and beside a "
                "load on every logical processor\n",
                rounds, trials, std::max(logicalProcessorCount(), 1));
    std::fflush(stdout);
    bool loaded = false;
    std::vector<trial> runs;
    for (int i = 0; i < rounds * trials; ++i) {
        trial t;
        for (bool busy : {i % 2 != 0, i % 2 == 0}) {
            if (!setLoad(loaded, busy)) {
                std::printf("no load: no cpu_vector_busy figure\n");
                return 1;
            }
            (busy ? t.Busy : t.Quiet) = cpuVectorBenchmark();
        }
        runs.push_back(t);
    }
    if (!setLoad(loaded, false)) {
        std::printf("the load did not end: no cpu_vector_busy figure\n");
        return 1;
    }

    std::printf("\n%5s | %9s %9s %5s | %9s %9s %5s | %6s %6s\n", "", "quiet", "", "", "busy", "", "", "ratio",
                "");
    std::printf("%5s | %9s %9s %5s | %9s %9s %5s | %6s %6s\n", "trial", "GFLOPS", "wall", "other", "GFLOPS",
                "wall", "other", "", "wall");
    std::vector<double> ratios, wallRatios, quiet, busy, quietWall, busyWall, quietShare, busyShare;
    for (size_t i = 0; i < runs.size(); ++i) {
        const trial& t = runs[i];
        ratios.push_back(t.Quiet.GFLOPS > 0 ? t.Busy.GFLOPS / t.Quiet.GFLOPS : 0);
        wallRatios.push_back(t.Quiet.WallGFLOPS > 0 ? t.Busy.WallGFLOPS / t.Quiet.WallGFLOPS : 0);
        quiet.push_back(t.Quiet.GFLOPS);
        busy.push_back(t.Busy.GFLOPS);
        quietWall.push_back(t.Quiet.WallGFLOPS);
        busyWall.push_back(t.Busy.WallGFLOPS);
        quietShare.push_back(t.Quiet.BusyShare);
        busyShare.push_back(t.Busy.BusyShare);
        std::printf("%3zu.%zu | %9.1f %9.1f %4.0f%% | %9.1f %9.1f %4.0f%% | %6.3f %6.3f\n", i / trials + 1,
                    i % trials + 1, t.Quiet.GFLOPS, t.Quiet.WallGFLOPS, t.Quiet.BusyShare * 100,
                    t.Busy.GFLOPS, t.Busy.WallGFLOPS, t.Busy.BusyShare * 100, ratios.back(),
                    wallRatios.back());
    }
    std::printf("\"other\": the share of the test's threads' wall time that other programs took\n");
    std::printf(
        "medians: quiet %.1f GFLOPS (wall %.1f, other %.0f %%), busy %.1f GFLOPS (wall %.1f, other %.0f "
        "%%), %s\n",
        median(quiet), median(quietWall), median(quietShare) * 100, median(busy), median(busyWall),
        median(busyShare) * 100, runs.empty() ? "" : runs.front().Quiet.Path.c_str());
    std::printf("\nratio cpu_vector_busy %.3f\n", median(ratios));
    std::printf("ratio cpu_vector_busy_wall %.3f\n", median(wallRatios));
    return 0;
}
