/*
 * Implements the file facilities with POSIX calls. Plain and replacing writes share one routine
 * that opens, writes, optionally flushes and closes; the replacing write aims it at a temporary
 * file and then renames that over the target. Errors travel as texts, and an empty one means
 * success.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/environment.h"
#include "text/utf8.h"

namespace {

std::string failure(const char* operation, std::string_view path, int code) {
    return std::string(operation) + " " + std::string(path) + ": " + systemErrorText(uint32_t(code));
}

} // namespace

std::string systemErrorText(uint32_t code) {
    const std::string text = trimSpace(std::strerror(int(code)));
    return text.empty() ? "error " + std::to_string(code) : text;
}

pathKind queryPath(std::string_view path) {
    if (path.empty()) return pathKind::missing;
    struct stat info {};
    if (stat(std::string(path).c_str(), &info) != 0) return pathKind::missing;
    // Whatever is not a directory counts as a file, devices and sockets included.
    return S_ISDIR(info.st_mode) ? pathKind::directory : pathKind::file;
}

std::string temporaryDirectory() {
    std::string path = environmentValue("TMPDIR");
    if (path.empty()) path = "/tmp";
    // Stops at one character, so that "/" stays the root instead of becoming empty.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string joinPath(std::string_view directory, std::string_view name) {
    if (directory.empty()) return std::string(name);
    std::string path(directory);
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

bool removeFile(std::string_view path) {
    return unlink(std::string(path).c_str()) == 0;
}

namespace {

// Writes bytes to openPath, naming shownPath in a failure; flushes to the disk when asked.
std::string writeFileAt(const std::string& openPath, std::string_view shownPath, std::string_view bytes,
                        unsigned permissions, bool flush) {
    // The permissions, narrowed by the umask, take effect just when the file is created; an
    // existing file keeps its mode.
    const int fd = open(openPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode_t(permissions));
    if (fd < 0) return failure("open", shownPath, errno);
    std::string error;
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            // Interrupted by a signal before any byte was written, so the same bytes are tried
            // again.
            if (errno == EINTR) continue;
            error = failure("write", shownPath, errno);
            break;
        }
        // write may accept fewer bytes than offered; the rest goes out in the next round.
        bytes.remove_prefix(size_t(n));
    }
    // The data must reach the disk before replaceWholeFile renames, or a crash could leave the new
    // name on incomplete contents.
    if (error.empty() && flush && fsync(fd) != 0) error = failure("write", shownPath, errno);
    // Closes even after an error, but the first error is the one reported.
    if (close(fd) != 0 && error.empty()) error = failure("close", shownPath, errno);
    return error;
}

} // namespace

std::string writeWholeFile(std::string_view path, std::string_view bytes, unsigned permissions) {
    return writeFileAt(std::string(path), path, bytes, permissions, false);
}

std::string replaceWholeFile(std::string_view path, std::string_view bytes, unsigned permissions) {
    const std::string temporary = replacementTemporaryPath(path);
    std::string error = writeFileAt(temporary, path, bytes, permissions, true);
    // Both names lie in the same directory, so rename can swap the file in one atomic step.
    if (error.empty() && rename(temporary.c_str(), std::string(path).c_str()) != 0) {
        error = failure("replace", path, errno);
    }
    if (!error.empty()) unlink(temporary.c_str());
    return error;
}

uint32_t currentProcessId() {
    return uint32_t(getpid());
}
