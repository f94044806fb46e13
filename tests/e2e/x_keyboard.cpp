/*
 * Runs commands in the Unix shell from a Wine process and, on top of that, types keys with
 * xdotool. typeKeysInWindow turns a client point into a screen point, typeKeysAt builds the
 * xdotool command line, and runUnixShell turns the command's exit status into the result. The
 * shell and this process share two files under /tmp, written on the Unix side and read here by
 * their Windows paths.
 */
#include "x_keyboard.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "product_process.h"

namespace fs = std::filesystem;

bool runUnixShell(const std::string& command, std::string& output, std::string& error) {
    // Wine starts a Unix program named by its Z: path, but gives no process handle to wait on
    // (and no exit status): the shell leaves the command's status in a file when it is done.
    static int runs = 0;
    const std::string base =
        "/tmp/tnp-unix-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++runs);
    const std::string marker = base + ".status", outputFile = base + ".out";
    const fs::path markerPath(windowsPathOfUnixPath(marker)), outputPath(windowsPathOfUnixPath(outputFile));
    std::error_code ignored;
    // A marker left under the same name, say by an earlier process with this ID, would end the
    // wait at once with an old status.
    fs::remove(markerPath, ignored);
    // The status is written after the command has ended, so once it can be read the output file is
    // complete.
    const std::string script = "(" + command + ") >" + outputFile + " 2>/dev/null; echo $? > " + marker;
    // The script is one argument in double quotes, so a double quote inside the command would end
    // it early.
    std::wstring line = L"Z:\\bin\\sh -c \"" + utf16(script) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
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
        // Fails while the marker is missing or still empty, since the shell creates the file
        // before echo fills it; the loop then tries again.
        if (in >> status) {
            in.close();
            std::ifstream out(outputPath, std::ios::binary);
            output.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
            out.close();
            fs::remove(markerPath, ignored);
            fs::remove(outputPath, ignored);
            if (status == "0") return true;
            error = command + " ended with status " + status;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    error = command + " did not finish within " + std::to_string(busyMachineWaitMs / 1000) + " s";
    return false;
}

bool typeKeysAt(POINT onScreen, const std::string& keys, std::string& error) {
    std::string output;
    return runUnixShell("xdotool mousemove " + std::to_string(onScreen.x) + " " + std::to_string(onScreen.y) +
                            " sleep 0.2 key --delay 100 " + keys,
                        output, error);
}

bool typeKeysInWindow(HWND window, POINT inClient, const std::string& keys, std::string& error) {
    ClientToScreen(window, &inClient);
    return typeKeysAt(inClient, keys, error);
}
