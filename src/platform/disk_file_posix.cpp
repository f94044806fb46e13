#include "platform/disk_file.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

diskFile createDiskFile(std::string_view path) {
    const std::string p(path);
    return diskFile(::open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

// POSIX has no removal on close; a file unlinked at once could not be opened again by name.
diskFile createScratchDiskFile(std::string_view path) {
    return createDiskFile(path);
}

diskFile openDiskFile(std::string_view path) {
    const std::string p(path);
    return diskFile(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
}

diskTransfer writeDiskFile(const diskFile& file, const void* bytes, size_t size) {
    const char* next = static_cast<const char*>(bytes);
    diskTransfer result;
    while (static_cast<size_t>(result.count) < size) {
        const ssize_t n = ::write(static_cast<int>(file.handle), next + result.count,
                                  size - static_cast<size_t>(result.count));
        if (n < 0 && errno == EINTR) continue;
        // A write that moves nothing without an error would loop for ever; treat it as one.
        if (n <= 0) return result;
        result.count += n;
    }
    result.ok = true;
    return result;
}

diskTransfer readDiskFile(const diskFile& file, void* buffer, size_t size) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(file.handle), buffer, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {0, false};
        return {n, true};
    }
}

bool flushDiskFile(const diskFile& file) {
    return ::fsync(static_cast<int>(file.handle)) == 0;
}

bool closeDiskFile(diskFile& file) {
    if (!isOpen(file)) return true;
    const int fd = static_cast<int>(file.handle);
    file.handle = -1;
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    return ::close(fd) == 0;
}
