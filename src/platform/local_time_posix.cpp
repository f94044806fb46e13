#include "platform/local_time.h"

#include <ctime>

localTime currentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // localtime_r, not localtime: the worker and the window thread may both ask for the time.
    if (localtime_r(&now, &parts) == nullptr) return {};
    return {parts.tm_year + 1900, parts.tm_mon + 1,         parts.tm_mday, parts.tm_hour, parts.tm_min,
            parts.tm_sec,         int(parts.tm_gmtoff / 60)};
}
