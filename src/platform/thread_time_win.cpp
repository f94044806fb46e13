#include "platform/thread_time.h"

#include <windows.h>

#include <cstdint>

namespace {

std::uint64_t ticksOf(const FILETIME& time) {
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

} // namespace

// Wine 8 answers from /proc/<pid>/task/<tid>/stat (utime + stime in Linux's 10 ms clock ticks),
// asking the wine server on every call: the reading moves in whole 10 ms steps and a call costs
// about 0.1 ms. Where /proc cannot be read it falls back to the whole process's times, which
// run ahead of the thread's wall time; callers clamp to it.
double currentThreadProcessorSeconds() {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
    constexpr double ticksPerSecond = 1e7; // 100 ns units
    return static_cast<double>(ticksOf(kernel) + ticksOf(user)) / ticksPerSecond;
}
