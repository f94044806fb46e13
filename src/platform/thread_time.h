// The processor time of the calling thread: what the processor gave this thread, whatever else
// ran on the machine beside it.
#pragma once

// Kernel plus user time the calling thread has had since it started, in seconds; 0 where the
// platform could not tell. The reading moves in steps of the platform's clock: nanoseconds on
// Linux (CLOCK_THREAD_CPUTIME_ID); on Windows the scheduler's tick (15.6 ms by default); under
// Wine 10 ms (see thread_time_win.cpp). A caller that divides by it checks that it moved.
double currentThreadProcessorSeconds();
