#include "platform/process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/environment.h"
#include "platform/files.h"
#include "text/text_helpers.h"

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

std::string startFailure(std::string_view program, int code) {
    return "start " + std::string(program) + ": " + systemErrorText(uint32_t(code));
}

// Milliseconds left until the deadline, at least 0; -1 (wait for ever) without a limit.
int millisecondsLeft(bool limited, std::chrono::steady_clock::time_point deadline) {
    if (!limited) return -1;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return int(std::max<int64_t>(left.count(), 0));
}

// Reads both pipes as data arrives, so a child that fills one pipe is never left waiting
// while we sit on the other. False when the deadline passed first.
bool drainBoth(int outFd, int errFd, std::string& out, std::string& err, bool limited,
               std::chrono::steady_clock::time_point deadline) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* into[2] = {&out, &err};
    char buffer[65536];
    int open = 2;
    while (open > 0) {
        const int ready = poll(fds, 2, millisecondsLeft(limited, deadline));
        if (ready == 0) return false;
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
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
    return true;
}

enum class childWait { ended, failed, deadlinePassed };

// Waits for the child until the deadline; on failure, errno tells why.
childWait waitForChild(pid_t pid, int& status, bool limited, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const pid_t done = waitpid(pid, &status, limited ? WNOHANG : 0);
        if (done == pid) return childWait::ended;
        if (done < 0 && errno != EINTR) return childWait::failed;
        if (done == 0) {
            if (millisecondsLeft(limited, deadline) == 0) return childWait::deadlinePassed;
            usleep(10000);
        }
    }
}

} // namespace

std::vector<std::string> programFileNames(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos) return {};
    return {std::string(name)};
}

std::vector<std::string> absoluteSearchPathDirectories() {
    const std::string path = environmentValue("PATH");
    std::vector<std::string> directories;
    for (std::string_view directory : split(path, ':'))
        if (!directory.empty() && directory[0] == '/') directories.emplace_back(directory);
    return directories;
}

bool isProgramFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

std::string currentDirectory() {
    char* directory = getcwd(nullptr, 0);
    std::string path = directory != nullptr ? directory : "";
    std::free(directory);
    return path;
}

uint32_t fileNotFoundCode() {
    return ENOENT;
}

// Unlike the Windows half, children are not tied to this process's life: Linux has no job
// object that posix_spawn could put a child in, and a parent-death signal would follow the
// spawning thread, not the process. This half serves the portable core's tests, whose
// children always end on their own. A child with a time limit leads a process group of its
// own, which is ended as a whole when the limit passes.
processResult runChildProcess(std::string_view path, const std::vector<std::string>& arguments,
                              std::chrono::milliseconds timeLimit, bool discardErrors) {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    const bool limited = timeLimit > noTimeLimit;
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
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (limited) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = 0;
    const int spawnError = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // Without closing our write ends the reads below would never see the end of the pipes.
    outWrite.close();
    errWrite.close();
    if (spawnError != 0) {
        result.failure = startFailure(path, spawnError);
        return result;
    }
    result.started = true;

    int status = 0;
    const childWait waited = drainBoth(outRead.fd, errRead.fd, result.out, result.err, limited, deadline)
                                 ? waitForChild(pid, status, limited, deadline)
                                 : childWait::deadlinePassed;
    if (waited == childWait::deadlinePassed) {
        kill(-pid, SIGKILL);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        result.timedOut = true;
        result.exitCode = -1;
        result.failure = "time limit of " + std::to_string(timeLimit.count()) + " ms passed";
        return result;
    }
    if (waited == childWait::failed) {
        result.exitCode = -1;
        result.failure = "exit status unknown: " + systemErrorText(uint32_t(errno));
        return result;
    }
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
        if (result.exitCode != 0) result.failure = "exit status " + std::to_string(result.exitCode);
    } else {
        result.exitCode = -1;
        result.failure = "terminated by signal " + std::to_string(WTERMSIG(status));
    }
    return result;
}

std::string ownExecutablePath() {
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || size_t(n) >= path.size()) return {};
    path.resize(size_t(n));
    return path;
}
