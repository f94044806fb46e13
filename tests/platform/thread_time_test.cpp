// The calling thread's processor time: its own and not the process's, and never more than the
// wall time it ran for.
#include "platform/thread_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using monotonic = std::chrono::steady_clock;

double secondsSince(monotonic::time_point start) {
    return std::chrono::duration<double>(monotonic::now() - start).count();
}

// One thread spins until its own clock shows 100 ms while the other waits for it: the spinner's
// time is its own wall time at most, the waiter's stays near nothing although the process's grew
// by 100 ms. Either reading may be off by a step of the clock at each end (Windows' 15.6 ms tick
// at the coarsest; Wine's is 10 ms).
TEST(threadTime, countsOnlyTheCallingThread) {
    constexpr double clockSteps = 2 * 0.015625;
    const double waiterStart = currentThreadProcessorSeconds();
    double spun = 0;
    double spinWall = 0;
    std::thread spinner([&] {
        const monotonic::time_point start = monotonic::now();
        const double processorStart = currentThreadProcessorSeconds();
        // The clock is read once a millisecond: under Wine every reading is a call to the wine
        // server, which the thread would otherwise spend its time waiting for. A clock that never
        // moves ends the loop after 20 s.
        while (currentThreadProcessorSeconds() - processorStart < 0.1 && secondsSince(start) < 20) {
            const monotonic::time_point lap = monotonic::now();
            while (secondsSince(lap) < 0.001) {
            }
        }
        spun = currentThreadProcessorSeconds() - processorStart;
        spinWall = secondsSince(start);
    });
    spinner.join();
    const double waited = currentThreadProcessorSeconds() - waiterStart;

    EXPECT_GE(spun, 0.1);
    EXPECT_LE(spun, spinWall + clockSteps);
    EXPECT_GE(waited, 0);
    EXPECT_LT(waited, clockSteps);
}

} // namespace
