/*
 * Reads and changes the process environment through the wide Win32 calls, converting names and
 * values on the way in and out. Reading retries with a larger buffer until the value fits.
 */
#include "platform/environment.h"

#include <windows.h>

#include "platform/wide_text_win.h"

std::optional<std::string> readEnvironment(std::string_view name) {
    const std::wstring wname = wide(name);
    std::wstring value(256, L'\0');
    for (;;) {
        // An empty value also returns 0, so only the error code tells "unset" from "empty".
        SetLastError(ERROR_SUCCESS);
        const DWORD n = GetEnvironmentVariableW(wname.c_str(), value.data(), DWORD(value.size()));
        if (n == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        // On success n leaves out the terminating zero. For a value of 300 characters the first
        // call returns 301, the buffer grows to 301, and the second call returns 300, which fits.
        if (n < value.size()) {
            value.resize(n);
            return narrow(value.data(), n);
        }
        value.assign(n, L'\0'); // n includes the terminating zero here
    }
}

std::string environmentValue(std::string_view name) {
    return readEnvironment(name).value_or("");
}

void setEnvironment(std::string_view name, const std::optional<std::string>& value) {
    const std::wstring wname = wide(name);
    if (value) {
        SetEnvironmentVariableW(wname.c_str(), wide(*value).c_str());
    } else {
        // A null value removes the variable, whereas an empty text would set it.
        SetEnvironmentVariableW(wname.c_str(), nullptr);
    }
}
