#include "platform/local_time.h"

#include <windows.h>

#include <cstdint>

namespace {

int64_t ticksOf(const SYSTEMTIME& time) {
    FILETIME file{};
    SystemTimeToFileTime(&time, &file);
    return (int64_t(file.dwHighDateTime) << 32) | file.dwLowDateTime;
}

} // namespace

localTime currentLocalTime() {
    // One instant, converted: the offset is the one in force at that instant (daylight saving
    // included), and the broken-down time and the offset can never disagree.
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    SYSTEMTIME local;
    int offsetMinutes = 0;
    if (SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
        constexpr int64_t ticksPerMinute = 600'000'000; // 100 ns ticks
        offsetMinutes = int((ticksOf(local) - ticksOf(utc)) / ticksPerMinute);
    } else {
        GetLocalTime(&local);
    }
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, offsetMinutes};
}
