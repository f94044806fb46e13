/*
 * Wraps Win32 file handles for reading and writing whole byte ranges. The functions that open a
 * file differ just in the access, disposition and flags they hand to one CreateFileW call, and the
 * resulting HANDLE travels as an integer inside diskFile. Writing loops until the full size is
 * out, whereas reading makes a single call and may deliver less than asked.
 */
#include "platform/disk_file.h"

#include "text/utf8.h"

#include <windows.h>

#include <algorithm>

namespace {

HANDLE handleOf(const diskFile& file) {
    return reinterpret_cast<HANDLE>(file.handle);
}

// Shared for deletion, so that a removal at shut-down succeeds while the file is open.
diskFile openWith(std::string_view path, DWORD access, DWORD disposition, DWORD flags = 0) {
    const std::u16string wide = toUtf16(path);
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(wide.c_str()), access,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                                 FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    // A failed open gives INVALID_HANDLE_VALUE, which is -1 as an integer, the same value
    // closeDiskFile stores in a closed file.
    return diskFile(reinterpret_cast<std::intptr_t>(h));
}

} // namespace

diskFile createDiskFile(std::string_view path) {
    return openWith(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
}

diskFile createScratchDiskFile(std::string_view path) {
    // The system deletes the file when its last handle closes, which includes the end of the
    // process.
    return openWith(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE);
}

diskFile openDiskFile(std::string_view path) {
    return openWith(path, GENERIC_READ, OPEN_EXISTING);
}

diskTransfer writeDiskFile(const diskFile& file, const void* bytes, size_t size) {
    const char* next = static_cast<const char*>(bytes);
    diskTransfer result;
    while (static_cast<size_t>(result.count) < size) {
        const size_t left = size - static_cast<size_t>(result.count);
        // WriteFile takes a 32-bit count, so a larger size is split: 2.5 GiB goes out as 1, 1 and
        // 0.5 GiB.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(left, 1u << 30));
        DWORD written = 0;
        // A success with 0 bytes also ends the loop, which would otherwise spin; count keeps what
        // was written before the failure.
        if (!WriteFile(handleOf(file), next + result.count, chunk, &written, nullptr) || written == 0)
            return result;
        result.count += written;
    }
    result.ok = true;
    return result;
}

diskTransfer readDiskFile(const diskFile& file, void* buffer, size_t size) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
    DWORD got = 0;
    const BOOL ok = ReadFile(handleOf(file), buffer, chunk, &got, nullptr);
    // A synchronous read at the end of the file succeeds with 0 bytes.
    return {static_cast<std::int64_t>(got), ok && got > 0};
}

bool flushDiskFile(const diskFile& file) {
    return FlushFileBuffers(handleOf(file)) != 0;
}

bool closeDiskFile(diskFile& file) {
    if (!isOpen(file)) return true;
    const HANDLE h = handleOf(file);
    // Marked as closed before the call, so a second close returns true and cannot hit a handle
    // value the system has reused.
    file.handle = -1;
    return CloseHandle(h) != 0;
}
