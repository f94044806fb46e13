// Unbuffered file operations for the disk test: each call goes straight to the operating
// system, so a measured rate is the system's and not a library buffer's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// An open file, closed when the record goes away: a HANDLE on Windows, a descriptor elsewhere;
// -1 (INVALID_HANDLE_VALUE on Windows) when nothing is open.
struct diskFile {
    diskFile() = default;
    explicit diskFile(std::intptr_t h) : handle(h) {}
    ~diskFile();
    diskFile(diskFile&& other) noexcept : handle(other.handle) { other.handle = -1; }
    diskFile& operator=(diskFile&& other) noexcept;
    diskFile(const diskFile&) = delete;
    diskFile& operator=(const diskFile&) = delete;

    std::intptr_t handle = -1;
};

inline bool isOpen(const diskFile& file) {
    return file.handle != -1;
}

// Bytes moved by one call, and whether it succeeded.
struct diskTransfer {
    std::int64_t count = 0;
    bool ok = false;
};

// Opens for reading and writing, creating the file or truncating an existing one to length 0,
// as an ordinary writable file (permission bits 0666 before the umask). Not open on failure.
diskFile createDiskFile(std::string_view path);
// Like createDiskFile, for a file that must not outlive the process: on Windows the system
// removes it once every handle to it has closed, also when the process is killed while holding
// one (FILE_FLAG_DELETE_ON_CLOSE), so open it again for reading before closing this one.
// Elsewhere the same as createDiskFile; the caller's own removal is the only one there.
diskFile createScratchDiskFile(std::string_view path);
// Opens an existing file read-only. Not open on failure.
diskFile openDiskFile(std::string_view path);

// Writes all bytes, repeating partial writes; not ok when the system reports an error, count
// then being the bytes written before it.
diskTransfer writeDiskFile(const diskFile& file, const void* bytes, size_t size);
// Reads up to size bytes with one read. Not ok on an error and at the end of the file (count 0).
diskTransfer readDiskFile(const diskFile& file, void* buffer, size_t size);
// Asks the system to put the file's data on the device; false when it reports a failure.
bool flushDiskFile(const diskFile& file);
// Closes the file (nothing when it is not open); false when the system reports a failure.
bool closeDiskFile(diskFile& file);

inline diskFile::~diskFile() {
    closeDiskFile(*this);
}

inline diskFile& diskFile::operator=(diskFile&& other) noexcept {
    if (this != &other) {
        closeDiskFile(*this);
        handle = other.handle;
        other.handle = -1;
    }
    return *this;
}
