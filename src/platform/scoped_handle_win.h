// The one owner of a Win32 kernel handle (file, pipe, event, process, thread, job): closed at the
// end of the scope on every path out, unless handed over with release(). Null and
// INVALID_HANDLE_VALUE both mean none.
#pragma once

#include <windows.h>

struct scopedHandle {
    HANDLE handle = nullptr;

    scopedHandle() = default;
    explicit scopedHandle(HANDLE owned) : handle(owned) {}
    scopedHandle(const scopedHandle&) = delete;
    scopedHandle& operator=(const scopedHandle&) = delete;
    ~scopedHandle() { close(); }

    bool valid() const { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    // Closes now. False when CloseHandle failed: for a file just written, its last error.
    bool close() {
        const bool closed = !valid() || CloseHandle(handle) != 0;
        handle = nullptr;
        return closed;
    }
    // Hands the handle over to the caller, who closes it.
    HANDLE release() {
        HANDLE h = handle;
        handle = nullptr;
        return h;
    }
};
