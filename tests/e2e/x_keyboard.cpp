#include "x_keyboard.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "product_process.h"

namespace fs = std::filesystem;

bool typeKeysAt(POINT onScreen, const std::string& keys, std::string& error) {
    // Wine starts a Unix program named by its Z: path, but gives no process handle to wait on
    // (and no exit status): the shell leaves xdotool's status in a file when it is done.
    static int runs = 0;
    const std::string marker = "/tmp/tnp-xdotool-" + std::to_string(GetCurrentProcessId()) + "-" +
                               std::to_string(++runs) + ".status";
    const fs::path markerPath(windowsPathOfUnixPath(marker));
    std::error_code ignored;
    fs::remove(markerPath, ignored);
    const std::string script = "xdotool mousemove " + std::to_string(onScreen.x) + " " +
                               std::to_string(onScreen.y) + " sleep 0.2 key --delay 100 " + keys +
                               " >/dev/null 2>&1; echo $? > " + marker;
    std::wstring command = L"Z:\\bin\\sh -c \"" + utf16(script) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        error = "the shell did not start (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    if (process.hProcess != nullptr) CloseHandle(process.hProcess);
    if (process.hThread != nullptr) CloseHandle(process.hThread);

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyMachineWaitMs);
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream in(markerPath);
        std::string status;
        if (in >> status) {
            in.close();
            fs::remove(markerPath, ignored);
            if (status == "0") return true;
            error = "xdotool " + keys + " ended with status " + status;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    error = "xdotool " + keys + " did not finish within " + std::to_string(busyMachineWaitMs / 1000) + " s";
    return false;
}

bool typeKeysInWindow(HWND window, POINT inClient, const std::string& keys, std::string& error) {
    ClientToScreen(window, &inClient);
    return typeKeysAt(inClient, keys, error);
}
