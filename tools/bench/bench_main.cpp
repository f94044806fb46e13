// Sets the product's three performance tests beside what this machine allows and prints a
// table and one line "ratio <name> <median>" per figure:
//   cpu         cpuBenchmark / the chain's latency-bound limit on the same number of threads
//   memory      memoryBenchmark / the fastest reference copy of the same 64 MiB buffers (the
//               copy method with the best median; each trial compares against its figure)
//   disk_write  diskBenchmark's write rate / dd's (64 MiB in 1 MiB blocks, conv=fsync)
//   disk_read   diskBenchmark's read rate / dd's (reading the file back, bs=1M)
//   cpu_vector  cpuVectorBenchmark / the harness's multiply-add peak probe on as many threads
//               (its own pairs of trials, after the others; cpu_vector_figure.cpp)
//
// Usage: bench [--rounds N] [--trials K] [--copies M] [--dd-input]
// Every trial runs each contender once, one right after the other and in alternating order
// (the memory contenders M times), and the ratio of a figure is the median over all pairs of
// product / reference: other processes on the machine slow single runs down by tens of
// percent, and pairing runs that are close in time cancels most of it. With --dd-input the bench asks for a
// dd run before each disk test: it prints a line "dd?" and reads "<write MiB/s> <read MiB/s>" from standard
// input (scripts/bench answers with native dd runs, also for the Windows build under Wine). Without it the
// disk ratios are not printed.
#include "chain_limit.h"
#include "cpu_vector_figure.h"
#include "reference_copies.h"

#include "platform/processors.h"
#include "scan/benchmarks.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "median.h"

namespace {

struct options {
    int Rounds = 5;
    int Trials = 3;
    int Copies = 3;
    bool DdInput = false;
};

bool parseOptions(int argc, char** argv, options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--dd-input") {
            o.DdInput = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        if (a == "--rounds")
            o.Rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--trials")
            o.Trials = std::max(1, std::atoi(argv[++i]));
        else if (a == "--copies")
            o.Copies = std::max(1, std::atoi(argv[++i]));
        else
            return false;
    }
    return true;
}

// One dd run from the caller: write and read rate in MiB/s; false when none came.
bool askDd(double& write, double& read) {
    std::printf("dd?\n");
    std::fflush(stdout);
    char line[256];
    if (!std::fgets(line, sizeof line, stdin)) return false;
    return std::sscanf(line, "%lf %lf", &write, &read) == 2 && write > 0 && read > 0;
}

struct trial {
    double Cpu = 0, CpuLimit = 0;
    std::vector<double> Memory;              // one per repetition
    std::vector<std::vector<double>> Copies; // per repetition, one per reference copy
    double Write = 0, Read = 0;
    double DdWrite = 0, DdRead = 0;
    bool HaveDd = false;
};

} // namespace

int main(int argc, char** argv) {
    options o;
    if (!parseOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: bench [--rounds N] [--trials K] [--copies M] [--dd-input]\n");
        return 2;
    }
    const int threads = cpuWorkerCount(logicalProcessorCount());
    const std::vector<referenceCopy> copies = referenceCopies();

    std::printf("bench: %d rounds of %d trials; processor test on %d threads (%d logical processors)\n",
                o.Rounds, o.Trials, threads, logicalProcessorCount());
    std::fflush(stdout);
    std::vector<trial> trials;
    bool ddAnswered = o.DdInput;
    int order = 0; // alternates which of a pair runs first
    for (int i = 0; i < o.Rounds * o.Trials; ++i) {
        trial t;
        const bool cpuFirst = ++order % 2 == 0;
        if (cpuFirst) t.Cpu = cpuBenchmark();
        t.CpuLimit = chainLimitGops(threads, cpuWindowNs / 1e9);
        if (!cpuFirst) t.Cpu = cpuBenchmark();
        for (int m = 0; m < o.Copies; ++m) {
            const bool memoryFirst = ++order % 2 == 0;
            double product = memoryFirst ? memoryBenchmark() : 0;
            std::vector<double> references;
            for (const referenceCopy& c : copies)
                // The memory test's own protocol, fresh buffers included: on virtual machines memory
                // that was just allocated copies markedly slower for its first passes than memory
                // copied many times, which would measure the allocation and not the routine.
                references.push_back(measureMemoryCopy(c.Copy));
            if (!memoryFirst) product = memoryBenchmark();
            t.Memory.push_back(product);
            t.Copies.push_back(references);
        }
        if (ddAnswered) ddAnswered = t.HaveDd = askDd(t.DdWrite, t.DdRead);
        const diskRates d = diskBenchmark();
        t.Write = d.WriteMBps;
        t.Read = d.ReadMBps;
        trials.push_back(t);
    }

    // The reference copy: the method with the best median.
    size_t best = 0;
    std::vector<double> copyMedians;
    for (size_t c = 0; c < copies.size(); ++c) {
        std::vector<double> v;
        for (const trial& t : trials)
            for (const std::vector<double>& references : t.Copies)
                v.push_back(references[c]);
        copyMedians.push_back(median(v));
        if (copyMedians[c] > copyMedians[best]) best = c;
    }

    // Memory columns: medians of the trial's repetitions.
    std::printf("\n%5s | %7s %7s %6s | %7s %13s %6s | %7s %7s %6s | %7s %7s %6s\n", "trial", "cpu", "limit",
                "ratio", "memory", copies[best].Name, "ratio", "write", "dd", "ratio", "read", "dd", "ratio");
    std::printf("%5s | %7s %7s %6s | %7s %13s %6s | %7s %7s %6s | %7s %7s %6s\n", "", "GOPS", "GOPS", "",
                "GB/s", "GB/s", "", "MB/s", "MB/s", "", "MB/s", "MB/s", "");
    std::vector<double> cpuRatios, memoryRatios, writeRatios, readRatios;
    std::vector<double> cpu, limit, memory, writes, reads, ddWrites, ddReads;
    for (size_t i = 0; i < trials.size(); ++i) {
        const trial& t = trials[i];
        cpuRatios.push_back(t.Cpu / t.CpuLimit);
        cpu.push_back(t.Cpu);
        limit.push_back(t.CpuLimit);
        std::vector<double> trialMemory, trialBest, trialRatios;
        for (size_t m = 0; m < t.Memory.size(); ++m) {
            trialMemory.push_back(t.Memory[m]);
            trialBest.push_back(t.Copies[m][best]);
            trialRatios.push_back(t.Memory[m] / t.Copies[m][best]);
        }
        memory.insert(memory.end(), trialMemory.begin(), trialMemory.end());
        memoryRatios.insert(memoryRatios.end(), trialRatios.begin(), trialRatios.end());
        writes.push_back(t.Write);
        reads.push_back(t.Read);
        std::printf("%3zu.%zu | %7.3f %7.3f %6.3f | %7.2f %13.2f %6.3f", i / o.Trials + 1, i % o.Trials + 1,
                    t.Cpu, t.CpuLimit, cpuRatios.back(), median(trialMemory), median(trialBest),
                    median(trialRatios));
        if (t.HaveDd) {
            writeRatios.push_back(t.Write / t.DdWrite);
            readRatios.push_back(t.Read / t.DdRead);
            ddWrites.push_back(t.DdWrite);
            ddReads.push_back(t.DdRead);
            std::printf(" | %7.1f %7.1f %6.3f | %7.1f %7.1f %6.3f\n", t.Write, t.DdWrite, writeRatios.back(),
                        t.Read, t.DdRead, readRatios.back());
        } else {
            std::printf(" | %7.1f %7s %6s | %7.1f %7s %6s\n", t.Write, "-", "-", t.Read, "-", "-");
        }
    }

    std::printf(
        "\nmedians: cpu %.3f GOPS, limit %.3f GOPS; memory %.2f GB/s; disk write %.1f MB/s, read %.1f MB/s\n",
        median(cpu), median(limit), median(memory), median(writes), median(reads));
    std::printf("reference copies, median GB/s:");
    for (size_t c = 0; c < copies.size(); ++c)
        std::printf(" %s %.2f", copies[c].Name, copyMedians[c]);
    std::printf("\n");
    if (!ddWrites.empty())
        std::printf("dd, median MiB/s: write %.1f, read %.1f\n", median(ddWrites), median(ddReads));
    else
        std::printf("no dd figures: no disk ratios\n");

    std::printf("\nratio cpu %.3f\n", median(cpuRatios));
    std::printf("ratio memory %.3f\n", median(memoryRatios));
    if (!writeRatios.empty()) {
        std::printf("ratio disk_write %.3f\n", median(writeRatios));
        std::printf("ratio disk_read %.3f\n", median(readRatios));
    }

    runCpuVectorFigure(o.Rounds, o.Trials);
    return 0;
}
