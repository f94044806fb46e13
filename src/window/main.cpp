// Tonvelo Pro – Hardware-Test: checks before installation whether this PC suits Tonvelo Pro.
#include <windows.h>

#include "check/command_line.h"
#include "platform/system_library.h"
#include "scan/gpu_test.h"
#include "window/main_window.h"

namespace {

// The graphics card test's child (started by this program itself, never by a person: not in the
// usage text) opens no window and answers on its standard output; everything else is the program.
int runMode(const char16_t* commandLine) {
    const std::vector<std::string> arguments = splitCommandLine(commandLine);
    if (arguments.size() >= 2 && arguments[1] == gpuTestSwitch) return runGraphicsCardTestChild(arguments);
    return runProgram(commandLine);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything can load a DLL: a copy of gdiplus.dll, version.dll, uxtheme.dll and the
    // like planted beside the program would otherwise be found before the system's.
    restrictDllSearchToSystemFolder();
    const UINT status = static_cast<UINT>(runMode(reinterpret_cast<const char16_t*>(GetCommandLineW())));
    // Ending here, not returning: a check may still run on its worker (and in the graphics card
    // test's child, a driver's detach code is one more place that can hang). ExitProcess would stop
    // the worker and its reader thread wherever they are and then run the libraries' detach
    // code (C runtime, thread library, heap), which can wait forever for a lock that a stopped
    // thread held. Everything of ours is already released; TerminateProcess ends the process
    // at once, and the system closes its handles (removing the disk test's file, if any).
    TerminateProcess(GetCurrentProcess(), status);
    return static_cast<int>(status);
}
