// Starting a helper program (PowerShell, nvidia-smi) with a hidden window and capturing what
// it writes. UTF-8 paths and arguments; UTF-16 only at the Windows calls.
#pragma once

#include <chrono>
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
    bool timedOut = false; // the time limit passed: the program (and, for runProcess, what it
                           // started) was ended
};

// No time limit: wait for the program however long it takes.
inline constexpr std::chrono::milliseconds noTimeLimit{0};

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
// time, so a child that floods one stream cannot stall on the other. On Windows the child and
// whatever it starts belong to one job of this process that ends them when this process ends,
// however it ends, so an abandoned check leaves no program running.
// Waits until the program has ended and both streams are closed, or, with a time limit, at most
// that long: then the program and everything it started are ended (on Windows the whole job;
// elsewhere its process group), and the result has timedOut, exit code -1, the output read so
// far and the failure "time limit of N ms passed".
processResult runProcess(std::string_view path, const std::vector<std::string>& arguments,
                         std::chrono::milliseconds timeLimit = noTimeLimit);

// runProcess with a time limit of timeLimitMs milliseconds (at least 1), and standard error
// going to the null device (err stays empty): a program the child starts may inherit standard
// error and outlive it (under Wine, the desktop process explorer.exe that a process's first
// window or DXGI factory starts gets it), and a pipe held open by such a program would keep the
// call waiting until the limit. Meant for children that write their answer to standard output.
processResult runProcessWithin(std::string_view path, const std::vector<std::string>& arguments,
                               int64_t timeLimitMs);

// The full path of this process's own executable; empty when the platform cannot tell.
std::string ownExecutablePath();

// lookUpOnSearchPath, then runProcess; a failed lookup gives started == false with its reason
// (for a name that is not found, the platform's "file not found" text).
processResult runFromSearchPath(std::string_view name, const std::vector<std::string>& arguments,
                                std::chrono::milliseconds timeLimit = noTimeLimit);

// ---- The platform's halves of lookUpOnSearchPath (process_win.cpp, process_posix.cpp) ----------
// process.cpp holds the lookup itself; these say what a name, a path and PATH mean here.

// The file names a bare program name stands for, in the order they are tried: on Windows the
// name as given when it has an extension, then with each extension of PATHEXT; elsewhere the
// name alone. None when the name is empty or holds a path separator (or a drive).
std::vector<std::string> programFileNames(std::string_view name);

// The absolute directories of PATH, in order (on Windows without the quotes cmd.exe accepts):
// an empty or relative entry would mean the current directory, or one below it.
std::vector<std::string> absoluteSearchPathDirectories();

// Whether a program could be started from the path: a file, executable where that is a property.
bool isProgramFile(const std::string& path);

// By the file system's identity, not by spelling, so that two spellings and a link lead to the
// same file. A path that cannot be examined is the same as nothing.
bool sameFile(const std::string& a, const std::string& b);

std::string currentDirectory();

// runProcess and runProcessWithin: the platform's start, capture and time limit; discardErrors
// gives the child the null device as standard error.
processResult runChildProcess(std::string_view path, const std::vector<std::string>& arguments,
                              std::chrono::milliseconds timeLimit, bool discardErrors);

// The platform's error code for a file that does not exist (ERROR_FILE_NOT_FOUND, ENOENT).
uint32_t fileNotFoundCode();
