#include "chain_limit.h"

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

std::atomic<std::uint64_t> sink{0};

// Kept out of line so that x stays in a vector register for the whole block; inlined into the
// timing loop, GCC parks x in a general register across the clock call and moves it back and
// forth every iteration, which lengthens the chain.
__attribute__((noinline)) double chainBlock(double x) {
    for (int i = 0; i < 10000; ++i) {
        x = x * 1.0000001192092896;
        x = x + 2.384185791e-7;
        x = x / 1.00000001;
        x = x + 1e-8;
    }
    return x;
}

double runChain(int worker, double seconds) {
    using clock = std::chrono::steady_clock;
    double x = 1.0001 + worker;
    std::int64_t ops = 0;
    const clock::time_point start = clock::now();
    double elapsed = 0;
    do {
        x = chainBlock(x);
        ops += 40000;
        elapsed = std::chrono::duration<double>(clock::now() - start).count();
    } while (elapsed < seconds);
    sink.fetch_add(std::bit_cast<std::uint64_t>(x));
    return static_cast<double>(ops) / elapsed;
}

} // namespace

double chainLimitGops(int threads, double seconds) {
    std::vector<double> rates(static_cast<size_t>(threads));
    std::vector<std::thread> workers;
    for (int k = 0; k < threads; ++k)
        workers.emplace_back([&rates, k, seconds] { rates[static_cast<size_t>(k)] = runChain(k, seconds); });
    for (std::thread& w : workers)
        w.join();
    double total = 0;
    for (double r : rates)
        total += r;
    return total / 1e9;
}
