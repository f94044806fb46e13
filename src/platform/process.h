// Starting a helper program (PowerShell, nvidia-smi) with a hidden window and capturing what
// it writes. UTF-8 paths and arguments; UTF-16 only at the Windows calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct processResult {
    bool started = false;  // the program was found and the process was created
    int64_t exitCode = 0;  // valid when started
    std::string out;       // everything the process wrote to standard output
    std::string err;       // everything it wrote to standard error
    std::string failure;   // empty when started with exit status 0; otherwise the platform's
                           // reason ("start <path>: <reason>" or "exit status N")
    bool timedOut = false; // runProcessWithin only: the process was ended at its time limit
};

// Resolves a bare program name through the directories of PATH, in order. On Windows the
// name is tried as given when it has an extension, then with each extension of PATHEXT
// (compared without regard to letter case). The current directory is never searched, and
// relative or empty PATH entries are skipped, so a file planted there cannot be picked up.
// A file of that name in the current directory (a program dropped into the Downloads folder
// the user starts us from) makes the lookup fail, unless PATH leads to that very file, which
// is then a program the user installed on purpose.
struct searchPathResult {
    std::string path;    // the full path, or empty when nothing is to be run
    std::string failure; // empty when found; otherwise "start <name>: <reason>"
};
searchPathResult lookUpOnSearchPath(std::string_view name);

// lookUpOnSearchPath's path alone: the empty text when nothing was found or the lookup failed.
std::string findOnSearchPath(std::string_view name);

// Runs the program at `path` (a full path, never searched) with the arguments, window hidden,
// standard input from the null device, both output streams captured completely and at the same
// time, so a child that floods one stream cannot stall on the other. Waits without a time limit.
// On Windows the child and whatever it starts belong to one job of this process that ends them
// when this process ends, however it ends, so an abandoned check leaves no program running.
processResult runProcess(std::string_view path, const std::vector<std::string>& arguments);

// runProcess with a time limit: a process still running after timeLimitMs milliseconds is ended
// (TerminateProcess, SIGKILL), timedOut is set and failure says "no answer within N ms". What it
// wrote to standard output until then is kept. Its standard error goes to the null device (err
// stays empty): a program it starts may inherit standard error and outlive it (under Wine, the
// desktop process explorer.exe that a process's first window or DXGI factory starts gets it),
// and a pipe held open by such a program would keep the call waiting past the limit. Standard
// output that a program it started still holds open does the same: meant for children that start
// no programs of their own with it.
processResult runProcessWithin(std::string_view path, const std::vector<std::string>& arguments,
                               int64_t timeLimitMs);

// The full path of this process's own executable; empty when the platform cannot tell.
std::string ownExecutablePath();

// Writes all bytes to this process's standard output as they are (no line-end translation);
// false when there is no standard output or a write failed.
bool writeStandardOutput(std::string_view bytes);

// lookUpOnSearchPath, then runProcess; a failed lookup gives started == false with its reason
// (for a name that is not found, the platform's "file not found" text).
processResult runFromSearchPath(std::string_view name, const std::vector<std::string>& arguments);
