// Tonvelo Pro – Hardware-Test: checks before installation whether this PC suits Tonvelo Pro.
#include <windows.h>

#include "window/main_window.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Ending the process here instead of returning: a check may still run on its worker, and
    // ExitProcess stops it first, before any exit handler or static destructor could take the
    // scan state or the texts away from under it.
    ExitProcess(static_cast<UINT>(runHardwareTest()));
}
