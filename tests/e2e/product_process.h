// Driving the real product from a second Windows process, as a user and Windows would: start
// it with a chosen environment, find its window, post pointer messages, find and close its
// message boxes, and wait for it to end.
#pragma once

#include <windows.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "support/busy_machine.h"

// "/a/b" -> "Z:\a\b": Wine shows the Unix root as drive Z:.
std::wstring windowsPathOfUnixPath(const std::string& unixPath);

struct productOptions {
    std::filesystem::path workingDirectory;
    // Variables to set (or, with an empty value, remove) on top of this process's environment.
    std::map<std::wstring, std::wstring> environment;
    std::wstring pathFirst; // a folder put in front of PATH
    std::wstring arguments; // the command line after the quoted program, as written
    // Inheritable handles for the product's standard output and standard error, as a script
    // that redirects them gives them; null: none given.
    HANDLE standardOutput = nullptr;
    HANDLE standardError = nullptr;
};

// A running product; ended (with its children) when the record goes away.
struct productProcess {
    productProcess() = default;
    ~productProcess();
    productProcess(const productProcess&) = delete;
    productProcess& operator=(const productProcess&) = delete;

    HANDLE job = nullptr;
    PROCESS_INFORMATION info{};
    HWND window = nullptr;
};

// How the end-to-end tests start the product: in root, with the stand-ins (TONVELO_E2E_STANDINS)
// first on PATH, its own home and temporary folder, and the PowerShell stand-in answering with
// root\stdout.txt and logging its runs to root\runs.txt.
productOptions standinRunOptions(const std::filesystem::path& root, const std::filesystem::path& home,
                                 const std::filesystem::path& temp);

// Starts the product; false with the reason in error.
bool startProduct(productProcess& product, const std::wstring& exe, const productOptions& options,
                  std::string& error);

// Polls for the product's top-level window of the given class.
HWND waitForWindow(const productProcess& product, const wchar_t* className, DWORD timeoutMs);

// The exit status, or none when the process has not ended in time.
std::optional<DWORD> waitForExit(const productProcess& product, DWORD timeoutMs);

// Pointer messages as the system would post them, at client coordinates.
void movePointer(HWND window, int x, int y);
void pressButton(HWND window, int x, int y);

struct messageBox {
    HWND box = nullptr;
    std::wstring text;
    std::wstring caption;
    HWND owner = nullptr;
};
// Polls for a dialog-class window (#32770) of the process; box is null on timeout.
messageBox waitForMessageBox(const productProcess& product, DWORD timeoutMs);
// Presses OK.
void closeMessageBox(const messageBox& box);
// Waits until the window is gone (a closed box), for at most busyMachineWaitMs; true once it is.
bool waitUntilGone(HWND window);

std::string utf8(const std::wstring& text);
std::wstring utf16(const std::string& text);
