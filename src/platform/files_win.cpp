/*
 * Implements the file facilities with the wide Win32 calls, converting paths at each call. Plain
 * and replacing writes share one routine that opens, writes, optionally flushes and closes; the
 * replacing write aims it at a temporary file and then moves that over the target. Errors travel
 * as texts built from GetLastError, and an empty one means success.
 */
#include "platform/files.h"

#include <windows.h>

#include <algorithm>

#include "platform/scoped_handle_win.h"
#include "platform/wide_text_win.h"

namespace {

std::string failure(const char* operation, std::string_view path, DWORD code) {
    return std::string(operation) + " " + std::string(path) + ": " + systemErrorText(code);
}

} // namespace

std::string systemErrorText(uint32_t code) {
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function expects the address of a pointer, hence the
    // cast, and allocates the text that LocalFree releases below. Inserts are ignored because no
    // arguments are passed for placeholders such as %1.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (n != 0 && buffer != nullptr) text = trimSpace(narrow(buffer, n));
    if (buffer != nullptr) LocalFree(buffer);
    // An unknown code has no system text, so its number stands in, e.g. "error 12345".
    if (text.empty()) text = "error " + std::to_string(code);
    return text;
}

pathKind queryPath(std::string_view path) {
    if (path.empty()) return pathKind::missing;
    const std::wstring wpath = wide(path);
    const DWORD attributes = GetFileAttributesW(wpath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return pathKind::missing;
    // Without a reparse point the attributes already describe the target, which saves opening it.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? pathKind::directory : pathKind::file;
    }
    // GetFileAttributesW describes a symbolic link or junction itself; opening the path
    // follows it to its target (a dangling link fails to open and counts as missing).
    const scopedHandle file(CreateFileW(wpath.c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    // Asking for no access rights is enough to read the attributes, and FILE_FLAG_BACKUP_SEMANTICS
    // is what lets CreateFileW open a directory.
    if (!file.valid() || !GetFileInformationByHandle(file.handle, &info)) return pathKind::missing;
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? pathKind::directory : pathKind::file;
}

std::string temporaryDirectory() {
    std::wstring buffer(MAX_PATH + 1, L'\0');
    DWORD n = GetTempPathW(DWORD(buffer.size()), buffer.data());
    if (n > buffer.size()) { // too small: n is the size needed
        buffer.assign(n, L'\0');
        n = GetTempPathW(DWORD(buffer.size()), buffer.data());
    }
    // Success returns a length without the terminating zero. A result still above the buffer size
    // means that the second call did not fit either, so the buffer holds no usable path.
    if (n == 0 || n > buffer.size()) return {};
    std::string path = narrow(buffer.data(), n);
    while (!path.empty() && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    return path;
}

std::string joinPath(std::string_view directory, std::string_view name) {
    if (directory.empty()) return std::string(name);
    std::string path(directory);
    // Either separator is accepted at the end, so "C:/a/" and "b" give "C:/a/b", while "C:\a" and
    // "b" give "C:\a\b".
    if (path.back() != '\\' && path.back() != '/') path += '\\';
    path += name;
    return path;
}

bool removeFile(std::string_view path) {
    return DeleteFileW(wide(path).c_str()) != 0;
}

namespace {

// Writes bytes to openPath, naming shownPath in a failure; flushes to the disk when asked.
std::string writeFileAt(std::string_view openPath, std::string_view shownPath, std::string_view bytes,
                        unsigned permissions, bool flush) {
    // Windows has no permission bits; a file without the owner's write bit becomes read-only.
    const DWORD attributes = (permissions & 0200) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
    // A read-only attribute given at creation does not hinder writing through this handle. Sharing
    // leaves out deletion, so the file cannot be renamed or deleted while the handle is open.
    scopedHandle file(CreateFileW(wide(openPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CREATE_ALWAYS, attributes, nullptr));
    if (!file.valid()) return failure("open", shownPath, GetLastError());
    const HANDLE handle = file.handle;
    std::string error;
    while (!bytes.empty()) {
        // WriteFile counts in 32 bits, so longer data goes out in pieces of at most 1 GiB.
        const DWORD chunk = DWORD(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        // A success with 0 bytes is treated as a failure, as the loop would make no progress.
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) {
            error = failure("write", shownPath, GetLastError());
            break;
        }
        bytes.remove_prefix(written);
    }
    if (error.empty() && flush && !FlushFileBuffers(handle))
        error = failure("write", shownPath, GetLastError());
    // Closed explicitly rather than by the destructor, so that a failure can be reported; an
    // earlier error takes precedence.
    if (!file.close() && error.empty()) error = failure("close", shownPath, GetLastError());
    return error;
}

} // namespace

std::string writeWholeFile(std::string_view path, std::string_view bytes, unsigned permissions) {
    return writeFileAt(path, path, bytes, permissions, false);
}

std::string replaceWholeFile(std::string_view path, std::string_view bytes, unsigned permissions) {
    const std::string temporary = replacementTemporaryPath(path);
    std::string error = writeFileAt(temporary, path, bytes, permissions, true);
    // The temporary file is closed by now, which the move needs. MOVEFILE_REPLACE_EXISTING lets it
    // succeed when path exists, and MOVEFILE_WRITE_THROUGH makes it return after the move has
    // reached the disk.
    if (error.empty() && !MoveFileExW(wide(temporary).c_str(), wide(path).c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // The reason is read before the cleanup below, whose calls may overwrite the last error.
        error = failure("replace", path, GetLastError());
    }
    if (!error.empty()) {
        // A read-only temporary file (permissions without the write bit) must lose that
        // attribute before it can be deleted.
        SetFileAttributesW(wide(temporary).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(wide(temporary).c_str());
    }
    return error;
}

uint32_t currentProcessId() {
    return GetCurrentProcessId();
}
