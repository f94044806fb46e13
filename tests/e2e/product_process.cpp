/*
 * Launches a program inside a job object, then watches and steers it from outside through its
 * process handle and posted window messages. startProduct fills the job and process information
 * that the window searches, the exit wait and the destructor read, so it has to succeed before any
 * wait is used. The polling waits compare GetTickCount64 with a deadline. Posted input returns
 * before the program handles it, so its effect has to be awaited separately.
 */
#include "product_process.h"

#include <chrono>
#include <thread>
#include <vector>

#include "text/utf8.h"

std::string utf8(const std::wstring& text) {
    // The cast relies on wchar_t being 16 bits wide, as it is on Windows; the explicit length
    // keeps embedded nulls in the view.
    return fromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::wstring utf16(const std::string& text) {
    const std::u16string units = toUtf16(text);
    return std::wstring(units.begin(), units.end());
}

std::wstring windowsPathOfUnixPath(const std::string& unixPath) {
    // The input has to be absolute: "/tmp/x" gives "Z:\tmp\x", but "tmp/x" would give "Z:tmp\x",
    // which is relative to the drive's current folder.
    std::wstring path = L"Z:" + utf16(unixPath);
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

productProcess::~productProcess() {
    if (info.hProcess != nullptr) {
        // The zero timeout only asks whether the process still runs, so one that ended by itself
        // is not terminated.
        if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info.hProcess, 99);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
    // Kills whatever the product started and left running (a stand-in still writing).
    if (job != nullptr) CloseHandle(job);
}

namespace {

std::wstring upper(std::wstring text) {
    for (wchar_t& c : text)
        c = towupper(c);
    return text;
}

// This process's environment with the options applied, as a sorted block.
std::wstring environmentBlock(const productOptions& options) {
    std::map<std::wstring, std::wstring> variables; // upper-case name -> "Name=value"
    wchar_t* inherited = GetEnvironmentStringsW();
    // The block is a run of null-terminated strings closed by an empty one, so each step skips a
    // string and its null.
    for (const wchar_t* p = inherited; *p != L'\0'; p += wcslen(p) + 1) {
        const std::wstring entry = p;
        const size_t eq = entry.find(L'=', 1); // "=C:=C:\..." entries start with '='
        if (eq == std::wstring::npos) continue;
        // Windows ignores case in variable names, so "Path" and "PATH" must share one key; the
        // entry keeps its own spelling.
        variables[upper(entry.substr(0, eq))] = entry;
    }
    FreeEnvironmentStringsW(inherited);
    // This runs before the options are applied: inherited FAKE_TOOL_ settings go, while those the
    // caller passes stay.
    for (auto it = variables.begin(); it != variables.end();) {
        it = it->first.rfind(L"FAKE_TOOL_", 0) == 0 ? variables.erase(it) : std::next(it);
    }
    if (!options.pathFirst.empty()) {
        const auto path = variables.find(L"PATH");
        // Five characters cover "PATH=" in any casing, such as "Path=".
        const std::wstring rest = path == variables.end() ? L"" : path->second.substr(5);
        variables[L"PATH"] = L"PATH=" + options.pathFirst + L";" + rest;
    }
    // Applied last, so a PATH given here replaces the one just built from pathFirst.
    for (const auto& [name, value] : options.environment) {
        if (value.empty())
            variables.erase(upper(name));
        else
            variables[upper(name)] = name + L"=" + value;
    }
    std::wstring block;
    for (const auto& [key, entry] : variables) {
        block += entry;
        block.push_back(L'\0');
    }
    // Together with the last entry's own null this makes the double null that ends an environment
    // block.
    block.push_back(L'\0');
    return block;
}

struct windowSearch {
    DWORD process;
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND candidate, LPARAM param) {
    auto* search = reinterpret_cast<windowSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(candidate, &process);
    // TRUE continues the enumeration and FALSE ends it, so the first visible window with the right
    // process and class wins.
    if (process != search->process || !IsWindowVisible(candidate)) return TRUE;
    wchar_t className[256] = {};
    GetClassNameW(candidate, className, 256);
    if (wcscmp(className, search->className) != 0) return TRUE;
    search->found = candidate;
    return FALSE;
}

HWND findWindowOf(const productProcess& product, const wchar_t* className) {
    windowSearch search{product.info.dwProcessId, className, nullptr};
    // EnumWindows calls back before it returns, so a pointer to the local is valid. Its return
    // value is no use here, because a match also makes it return FALSE.
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring textOf(HWND window) {
    std::vector<wchar_t> buffer(4096, L'\0');
    GetWindowTextW(window, buffer.data(), int(buffer.size()));
    return buffer.data();
}

} // namespace

bool startProduct(productProcess& product, const std::wstring& exe, const productOptions& options,
                  std::string& error) {
    // Without security attributes the handle is not inheritable, so a redirected product cannot
    // hold the job open after the destructor closes it.
    product.job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(product.job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

    std::wstring block = environmentBlock(options);
    // The quotes keep a path with spaces as one argument. CreateProcessW may write to this buffer,
    // so it must be a modifiable string.
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!options.arguments.empty()) commandLine += L" " + options.arguments;
    const std::wstring directory = options.workingDirectory.wstring();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Standard handles reach the child only if handle inheritance is on, so one flag decides both.
    // If just one handle is given, the other is passed as null.
    const bool redirected = options.standardOutput != nullptr || options.standardError != nullptr;
    if (redirected) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = options.standardOutput;
        startup.hStdError = options.standardError;
    }
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, redirected ? TRUE : FALSE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED, block.data(),
                        directory.empty() ? nullptr : directory.c_str(), &startup, &product.info)) {
        error = "CreateProcessW failed with " + std::to_string(GetLastError());
        // Clearing the record makes the destructor skip the process handles; it still closes the
        // job.
        product.info = {};
        return false;
    }
    // The process joins the job while still suspended, so it cannot start a child before it is a
    // member.
    AssignProcessToJobObject(product.job, product.info.hProcess);
    ResumeThread(product.info.hThread);
    return true;
}

HWND waitForWindow(const productProcess& product, const wchar_t* className, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    // A timeout of 0 returns null without searching even once.
    while (GetTickCount64() < end) {
        if (HWND found = findWindowOf(product, className)) return found;
        // This wait is also the 20 ms pause between searches, and it ends the polling early once
        // the process has exited.
        if (WaitForSingleObject(product.info.hProcess, 20) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

std::optional<DWORD> waitForExit(const productProcess& product, DWORD timeoutMs) {
    // The status is read only after the process has ended; before that, Windows would report
    // STILL_ACTIVE (259) as if it were an exit code.
    if (WaitForSingleObject(product.info.hProcess, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD status = 0;
    GetExitCodeProcess(product.info.hProcess, &status);
    return status;
}

void movePointer(HWND window, int x, int y) {
    // MAKELPARAM keeps the low 16 bits of each coordinate.
    PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

void pressButton(HWND window, int x, int y) {
    movePointer(window, x, y);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

messageBox waitForMessageBox(const productProcess& product, DWORD timeoutMs) {
    messageBox result;
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (GetTickCount64() < end) {
        // The class is shared by standard dialogs, so any visible dialog of the process matches.
        if (HWND box = findWindowOf(product, L"#32770")) {
            result.box = box;
            std::vector<wchar_t> text(8192, L'\0');
            GetDlgItemTextW(box, 0xFFFF, text.data(), int(text.size()));
            result.text = text.data();
            result.caption = textOf(box);
            result.owner = GetWindow(box, GW_OWNER);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return result;
}

void closeMessageBox(const messageBox& box) {
    // This is the command a click on OK produces. It is only posted, so the box may still exist on
    // return; waitUntilGone covers that.
    PostMessageW(box.box, WM_COMMAND, IDOK, 0);
}

bool waitUntilGone(HWND window) {
    const ULONGLONG end = GetTickCount64() + busyMachineWaitMs;
    while (IsWindow(window) && GetTickCount64() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Asking again counts a window that vanished during the last sleep.
    return !IsWindow(window);
}

productOptions standinRunOptions(const std::filesystem::path& root, const std::filesystem::path& home,
                                 const std::filesystem::path& temp) {
    productOptions options;
    options.workingDirectory = root;
    // The product searches PATH as a Windows program, so the Unix folder needs its drive Z: form.
    options.pathFirst = windowsPathOfUnixPath(TONVELO_E2E_STANDINS);
    options.environment = {
        {L"USERPROFILE", home.wstring()},
        {L"TEMP", temp.wstring()},
        {L"TMP", temp.wstring()},
        {L"FAKE_TOOL_STDOUT_FILE", (root / "stdout.txt").wstring()},
        {L"FAKE_TOOL_RUN_LOG", (root / "runs.txt").wstring()},
    };
    return options;
}
