#include "platform/standard_streams.h"

#include <windows.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/wide_text_win.h"

// A GUI-subsystem program gets no console, and AttachConsole finds none to attach to when the
// caller redirected the streams; but the handles the caller gave (STARTF_USESTDHANDLES, or
// the files and pipes Wine maps from the Unix side) are in the process parameters, and
// GetStdHandle returns them. Without any, it returns null.

namespace {

HANDLE handleOf(standardStream stream) {
    return GetStdHandle(stream == standardStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool usable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

} // namespace

bool hasStandardStream(standardStream stream) {
    return usable(handleOf(stream));
}

std::string writeStandardStream(standardStream stream, std::string_view bytes) {
    const HANDLE handle = handleOf(stream);
    if (!usable(handle)) return systemErrorText(ERROR_INVALID_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        // WriteFile would show the bytes in the console's code page, not as UTF-8.
        const std::wstring text = wide(bytes);
        for (size_t done = 0; done < text.size();) {
            DWORD written = 0;
            const DWORD chunk = DWORD(std::min<size_t>(text.size() - done, 16384));
            if (!WriteConsoleW(handle, text.data() + done, chunk, &written, nullptr) || written == 0)
                return systemErrorText(GetLastError());
            done += written;
        }
        return {};
    }
    for (size_t done = 0; done < bytes.size();) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<size_t>(bytes.size() - done, 1u << 20));
        if (!WriteFile(handle, bytes.data() + done, chunk, &written, nullptr))
            return systemErrorText(GetLastError());
        if (written == 0) return systemErrorText(ERROR_WRITE_FAULT);
        done += written;
    }
    return {};
}
