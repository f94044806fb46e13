/*
 * Folds the thread clock's two parts into one double: 2 s and 500000000 ns give 2.5.
 */
#include "platform/thread_time.h"

#include <time.h>

double currentThreadProcessorSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
