#include "platform/process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/environment.h"
#include "platform/files.h"

extern char** environ;

namespace {

// Closes the descriptor on every way out of runProcess.
struct scopedFd {
    int fd = -1;
    scopedFd() = default;
    scopedFd(const scopedFd&) = delete;
    scopedFd& operator=(const scopedFd&) = delete;
    ~scopedFd() { close(); }
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// By device and inode, not by spelling: "/opt/tool", "/opt//tool/" and a link lead to the
// same file. A path that cannot be examined is the same as nothing.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

std::string startFailure(std::string_view program, int code) {
    return "start " + std::string(program) + ": " + systemErrorText(uint32_t(code));
}

// Reads both pipes as data arrives, so a child that fills one pipe is never left waiting
// while we sit on the other. With a deadline, the child is killed when it passes and
// reading goes on until its pipes close; returns whether it was killed.
bool drainBoth(int outFd, int errFd, std::string& out, std::string& err, pid_t pid,
               std::optional<std::chrono::steady_clock::time_point> deadline) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* into[2] = {&out, &err};
    char buffer[65536];
    int open = 2;
    bool killed = false;
    while (open > 0) {
        int waitMs = -1;
        if (deadline && !killed) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                kill(pid, SIGKILL);
                killed = true;
            } else {
                waitMs = int(std::min<int64_t>(left.count() + 1, 1 << 30));
            }
        }
        const int ready = poll(fds, 2, waitMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ready == 0) continue; // the deadline is checked above
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, size_t(n));
            } else if (n == 0 || errno != EINTR) {
                fds[i].fd = -1; // poll skips negative descriptors
                --open;
            }
        }
    }
    return killed;
}

} // namespace

searchPathResult lookUpOnSearchPath(std::string_view name) {
    searchPathResult result;
    if (name.empty() || name.find('/') != std::string_view::npos) {
        result.failure = startFailure(name, ENOENT);
        return result;
    }
    const std::string path = environmentValue("PATH");
    std::string found;
    size_t start = 0;
    for (;;) {
        const size_t end = path.find(':', start);
        const std::string directory = path.substr(start, end - start);
        // An empty or relative entry would mean the current directory (or one below it).
        if (!directory.empty() && directory[0] == '/') {
            const std::string full = joinPath(directory, name);
            if (isExecutableFile(full)) {
                found = full;
                break;
            }
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }

    // The name is relative here, so it is looked up in the current directory.
    const std::string planted(name);
    if (queryPath(planted) == pathKind::file && (found.empty() || !sameFile(found, planted))) {
        char* directory = getcwd(nullptr, 0);
        result.failure = "start " + planted +
                         ": not run: a file of this name in the current directory is not the program PATH "
                         "leads to (" +
                         joinPath(directory != nullptr ? directory : "", planted) + ")";
        std::free(directory);
        return result;
    }

    if (found.empty()) {
        result.failure = startFailure(name, ENOENT);
        return result;
    }
    result.path = found;
    return result;
}

std::string findOnSearchPath(std::string_view name) {
    return lookUpOnSearchPath(name).path;
}

// Unlike the Windows half, children are not tied to this process's life: Linux has no job
// object that posix_spawn could put a child in, and a parent-death signal would follow the
// spawning thread, not the process. This half serves the portable core's tests, whose
// children always end on their own.
namespace {

processResult runLimited(std::string_view path, const std::vector<std::string>& arguments,
                         std::optional<std::chrono::steady_clock::time_point> deadline, int64_t limitMs,
                         bool discardErrors) {
    processResult result;
    const std::string program(path);
    scopedFd outRead, outWrite, errRead, errWrite;
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        result.failure = startFailure(path, errno);
        return result;
    }
    outRead.fd = outPipe[0], outWrite.fd = outPipe[1];
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        result.failure = startFailure(path, errno);
        return result;
    }
    errRead.fd = errPipe[0], errWrite.fd = errPipe[1];

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // dup2 clears close-on-exec on the child's 0, 1 and 2; every other pipe end closes at exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outWrite.fd, 1);
    if (discardErrors)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, errWrite.fd, 2);
    pid_t pid = 0;
    const int spawnError = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Without closing our write ends the reads below would never see the end of the pipes.
    outWrite.close();
    errWrite.close();
    if (spawnError != 0) {
        result.failure = startFailure(path, spawnError);
        return result;
    }
    result.started = true;

    result.timedOut = drainBoth(outRead.fd, errRead.fd, result.out, result.err, pid, deadline);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            result.exitCode = -1;
            result.failure = "exit status unknown: " + systemErrorText(uint32_t(errno));
            return result;
        }
    }
    if (result.timedOut) {
        result.exitCode = -1;
        result.failure = "no answer within " + std::to_string(limitMs) + " ms";
    } else if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
        if (result.exitCode != 0) result.failure = "exit status " + std::to_string(result.exitCode);
    } else {
        result.exitCode = -1;
        result.failure = "terminated by signal " + std::to_string(WTERMSIG(status));
    }
    return result;
}

} // namespace

processResult runProcess(std::string_view path, const std::vector<std::string>& arguments) {
    return runLimited(path, arguments, std::nullopt, 0, false);
}

processResult runProcessWithin(std::string_view path, const std::vector<std::string>& arguments,
                               int64_t timeLimitMs) {
    const int64_t limit = std::max<int64_t>(timeLimitMs, 0);
    return runLimited(path, arguments, std::chrono::steady_clock::now() + std::chrono::milliseconds(limit),
                      limit, true);
}

std::string ownExecutablePath() {
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || size_t(n) >= path.size()) return {};
    path.resize(size_t(n));
    return path;
}

bool writeStandardOutput(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(1, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

processResult runFromSearchPath(std::string_view name, const std::vector<std::string>& arguments) {
    const searchPathResult lookup = lookUpOnSearchPath(name);
    if (lookup.path.empty()) {
        processResult result;
        result.failure = lookup.failure;
        return result;
    }
    return runProcess(lookup.path, arguments);
}
