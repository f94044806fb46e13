#include "platform/standard_streams.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "platform/files.h"

namespace {

int descriptorOf(standardStream stream) {
    return stream == standardStream::output ? STDOUT_FILENO : STDERR_FILENO;
}

// A write to a pipe whose reader has gone raises SIGPIPE, which would end the process. It is
// blocked on this thread for the write and a pending one taken away afterwards, so the write
// fails with EPIPE, as a Windows write to a closed pipe fails with an error.
struct sigpipeBlocked {
    sigset_t previous{};
    sigpipeBlocked() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &previous);
    }
    ~sigpipeBlocked() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        const timespec noWait{0, 0};
        while (sigtimedwait(&pipe, nullptr, &noWait) > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
};

} // namespace

bool hasStandardStream(standardStream stream) {
    return fcntl(descriptorOf(stream), F_GETFD) != -1;
}

std::string writeStandardStream(standardStream stream, std::string_view bytes) {
    const int fd = descriptorOf(stream);
    const sigpipeBlocked blocked;
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return systemErrorText(uint32_t(n < 0 ? errno : EIO));
        done += size_t(n);
    }
    return {};
}
