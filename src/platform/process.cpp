/*
 * Finds a program by name on the search path and starts it by the path found. lookUpOnSearchPath
 * gives either a path or a failure text; runFromSearchPath hands the path to runProcess or the
 * failure to its caller. Both runProcess and runProcessWithin end in runChildProcess, with a
 * different last argument.
 */
#include "platform/process.h"

#include <algorithm>

#include "platform/files.h"

searchPathResult lookUpOnSearchPath(std::string_view name) {
    searchPathResult result;
    const std::vector<std::string> names = programFileNames(name);
    std::string found;
    // Directories come before names: the first directory holding one of the names wins.
    for (const std::string& directory : absoluteSearchPathDirectories()) {
        for (const std::string& candidate : names) {
            const std::string full = joinPath(directory, candidate);
            if (isProgramFile(full)) {
                found = full;
                break;
            }
        }
        if (!found.empty()) break;
    }

    // The names are relative here, so they are looked up in the current directory.
    for (const std::string& candidate : names) {
        // Checked even when PATH gave nothing, so the failure then names this file.
        if (queryPath(candidate) != pathKind::file) continue;
        // Both ways lead to one file, as when the current directory is itself on PATH: no
        // conflict.
        if (!found.empty() && sameFile(found, candidate)) break;
        result.failure = "start " + std::string(name) +
                         ": not run: a file of this name in the current directory is not the program PATH "
                         "leads to (" +
                         joinPath(currentDirectory(), candidate) + ")";
        return result;
    }

    if (found.empty()) {
        result.failure = "start " + std::string(name) + ": " + systemErrorText(fileNotFoundCode());
        return result;
    }
    result.path = found;
    return result;
}

std::string findOnSearchPath(std::string_view name) {
    return lookUpOnSearchPath(name).path;
}

processResult runFromSearchPath(std::string_view name, const std::vector<std::string>& arguments,
                                std::chrono::milliseconds timeLimit) {
    const searchPathResult lookup = lookUpOnSearchPath(name);
    if (lookup.path.empty()) {
        processResult result;
        result.failure = lookup.failure;
        return result;
    }
    return runProcess(lookup.path, arguments, timeLimit);
}

processResult runProcess(std::string_view path, const std::vector<std::string>& arguments,
                         std::chrono::milliseconds timeLimit) {
    return runChildProcess(path, arguments, timeLimit, false);
}

processResult runProcessWithin(std::string_view path, const std::vector<std::string>& arguments,
                               int64_t timeLimitMs) {
    // A limit of 0 or -5 becomes 1 ms; 250 stays 250.
    return runChildProcess(path, arguments, std::chrono::milliseconds(std::max<int64_t>(timeLimitMs, 1)),
                           true);
}
