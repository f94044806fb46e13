// How long a test waits for something the code under test is bound to do: a window, a picture,
// a message box, a process's end. Generous, so that a machine busy with other work (a loaded CI
// runner, a build beside the tests) still gets there; every wait ends as soon as the awaited
// thing happens, so a quiet machine pays nothing for it. Speed is measured by ./scripts/bench,
// never by a test.
#pragma once

inline constexpr unsigned long busyMachineWaitMs = 60000;
