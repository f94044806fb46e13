#include "platform/process.h"

#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/scoped_handle_win.h"
#include "platform/wide_text_win.h"
#include "text/case_map.h"
#include "text/text_helpers.h"

namespace {

// Only a drive with its root ("C:\") or a UNC path ("\\server\share") names the same folder
// whatever the current directory is.
bool isAbsolute(std::string_view path) {
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    if (path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
        path[1] == ':' && isSeparator(path[2]))
        return true;
    return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    if (suffix.size() > text.size()) return false;
    return toLowerText(text.substr(text.size() - suffix.size())) == toLowerText(suffix);
}

// Quotes one argument so that the C runtime's parser (CommandLineToArgvW, msvcrt) gives it
// back unchanged: backslashes are literal except in front of a double quote, where each one
// must be doubled and the quote itself escaped.
void appendArgument(std::string& line, std::string_view argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) {
        line += argument;
        return;
    }
    line += '"';
    for (size_t i = 0; i < argument.size(); ++i) {
        size_t backslashes = 0;
        while (i < argument.size() && argument[i] == '\\')
            ++backslashes, ++i;
        if (i == argument.size()) {
            line.append(backslashes * 2, '\\'); // the closing quote follows
            break;
        }
        if (argument[i] == '"') {
            line.append(backslashes * 2 + 1, '\\');
        } else {
            line.append(backslashes, '\\');
        }
        line += argument[i];
    }
    line += '"';
}

std::string commandLine(std::string_view program, const std::vector<std::string>& arguments) {
    // The program name is parsed by different rules (no backslash escapes); a Windows path
    // cannot contain a double quote, so plain quotes around it always work.
    std::string line(1, '"');
    line += program;
    line += '"';
    for (const std::string& argument : arguments) {
        line += ' ';
        appendArgument(line, argument);
    }
    return line;
}

// Reads until the write ends are all closed. A zero-byte read is not the end of a pipe;
// ReadFile fails with ERROR_BROKEN_PIPE then.
void drain(HANDLE pipe, std::string& into) {
    char buffer[65536];
    DWORD n = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr))
        into.append(buffer, n);
}

std::string startFailure(std::string_view program, DWORD code) {
    return "start " + std::string(program) + ": " + systemErrorText(code);
}

struct fileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
};

bool identify(const std::string& path, fileIdentity& identity) {
    scopedHandle file;
    file.handle = CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    if (file.handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file.handle, &info)) return false;
    identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return true;
}

// A job that ends every process in it when its last handle closes; null when the system gave
// none. Not inheritable, so no child can hold it open.
HANDLE newKillOnCloseJob() {
    HANDLE created = CreateJobObjectW(nullptr, nullptr);
    if (created == nullptr) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        CloseHandle(created);
        return nullptr;
    }
    return created;
}

// Every child without a time limit runs in this one job, made at the first start and never
// closed here: the system closes the handle when the process ends, TerminateProcess included,
// and JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE then ends whatever still runs in it.
HANDLE childJob() {
    static const HANDLE job = newKillOnCloseJob();
    return job;
}

// What the two reader threads hand back. Shared with them, so that a reader still blocked
// after the time limit (a pipe held open by a program outside the job) can be left behind.
struct capturedStreams {
    std::mutex mutex;
    std::condition_variable ended;
    std::string out, err;
    int open = 2;
};

void startReader(const std::shared_ptr<capturedStreams>& streams, HANDLE pipe,
                 std::string capturedStreams::*into) {
    std::thread([streams, pipe, into] {
        std::string text;
        drain(pipe, text);
        CloseHandle(pipe);
        const std::lock_guard guard(streams->mutex);
        (*streams).*into = std::move(text);
        --streams->open;
        streams->ended.notify_all();
    }).detach();
}

} // namespace

// The name itself when it has an extension, then the name with each extension of PATHEXT unless
// it already ends in one of them.
std::vector<std::string> programFileNames(std::string_view name) {
    if (name.empty() || name.find_first_of("\\/:") != std::string_view::npos) return {};
    std::string pathExt = environmentValue("PATHEXT");
    if (pathExt.empty()) pathExt = ".COM;.EXE;.BAT;.CMD";
    std::vector<std::string> extensions;
    for (std::string_view ext : split(pathExt, ';')) {
        if (ext.empty()) continue;
        std::string dotted = ext[0] == '.' ? "" : ".";
        dotted += ext;
        extensions.push_back(dotted);
    }

    std::vector<std::string> names;
    bool hasKnownExtension = false;
    for (const std::string& ext : extensions)
        hasKnownExtension |= endsWithIgnoringCase(name, ext);
    if (name.find('.') != std::string_view::npos) names.emplace_back(name);
    if (!hasKnownExtension) {
        for (const std::string& ext : extensions)
            names.push_back(std::string(name) + ext);
    }
    return names;
}

std::vector<std::string> absoluteSearchPathDirectories() {
    const std::string path = environmentValue("PATH");
    std::vector<std::string> directories;
    for (std::string_view entry : split(path, ';')) {
        // cmd.exe accepts quoted entries such as "C:\Program Files\Tool".
        std::string directory(entry);
        std::erase(directory, '"');
        if (isAbsolute(directory)) directories.push_back(directory);
    }
    return directories;
}

bool isProgramFile(const std::string& path) {
    return queryPath(path) == pathKind::file;
}

uint32_t fileNotFoundCode() {
    return ERROR_FILE_NOT_FOUND;
}

// By volume and file index, not by spelling: "C:\Tools", "c:\tools\" and a link to the folder
// all lead to the same file. A path that cannot be opened is the same as nothing.
bool sameFile(const std::string& a, const std::string& b) {
    fileIdentity first, second;
    return identify(a, first) && identify(b, second) && first.volume == second.volume &&
           first.indexHigh == second.indexHigh && first.indexLow == second.indexLow;
}

std::string currentDirectory() {
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD n = GetCurrentDirectoryW(DWORD(buffer.size()), buffer.data());
    if (n > buffer.size()) { // too small: n is the size needed
        buffer.assign(n, L'\0');
        n = GetCurrentDirectoryW(DWORD(buffer.size()), buffer.data());
    }
    return n == 0 || n > buffer.size() ? std::string() : narrow(buffer.data(), n);
}

processResult runChildProcess(std::string_view path, const std::vector<std::string>& arguments,
                              std::chrono::milliseconds timeLimit, bool discardErrors) {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    const bool limited = timeLimit > noTimeLimit;
    processResult result;
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    scopedHandle outRead, outWrite, errRead, errWrite, nullInput;
    if (!CreatePipe(&outRead.handle, &outWrite.handle, &inheritable, 0) ||
        !CreatePipe(&errRead.handle, &errWrite.handle, &inheritable, 0)) {
        result.failure = startFailure(path, GetLastError());
        return result;
    }
    // The child gets only the write ends; our read ends must not be inherited, or the child
    // would hold its own pipe open.
    SetHandleInformation(outRead.handle, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead.handle, HANDLE_FLAG_INHERIT, 0);
    nullInput.handle = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (nullInput.handle == INVALID_HANDLE_VALUE) {
        result.failure = startFailure(path, GetLastError());
        return result;
    }
    if (discardErrors) {
        // Our reader then sees the end of the error pipe at once.
        errWrite.close();
        errWrite.handle = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (errWrite.handle == INVALID_HANDLE_VALUE) {
            result.failure = startFailure(path, GetLastError());
            return result;
        }
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = nullInput.handle;
    startup.hStdOutput = outWrite.handle;
    startup.hStdError = errWrite.handle;

    const std::wstring application = wide(path);
    std::wstring line = wide(commandLine(path, arguments)); // CreateProcessW may write into it
    PROCESS_INFORMATION info{};
    // Suspended until it belongs to the job, so that it cannot start a program of its own
    // outside the job first.
    const BOOL created =
        CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE,
                       CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &startup, &info);
    const DWORD createError = GetLastError();
    // Our copies of the child's ends go now: as long as we hold a write end, ReadFile never
    // reports the end of the pipe.
    outWrite.close();
    errWrite.close();
    nullInput.close();
    if (!created) {
        result.failure = startFailure(path, createError);
        return result;
    }
    scopedHandle process, thread, ownJob;
    process.handle = info.hProcess;
    thread.handle = info.hThread;
    // A child with a time limit gets a job of its own, so that ending it when the limit passes
    // ends what it started and nothing else; closing that job on return ends anything it left
    // running. No CREATE_BREAKAWAY_FROM_JOB: when we run inside a job ourselves, ours nests
    // inside it (Windows 8 and later), so that job's limits still hold for the child. Where
    // jobs do not nest (Windows 7) the assignment fails and the child runs unattached, as it
    // would without the job: losing the clean-up is better than losing the check.
    HANDLE job = childJob();
    if (limited) job = ownJob.handle = newKillOnCloseJob();
    const bool inJob = job != nullptr && AssignProcessToJobObject(job, process.handle);
    if (ResumeThread(thread.handle) == DWORD(-1)) {
        result.failure = startFailure(path, GetLastError());
        TerminateProcess(process.handle, 1);
        return result;
    }
    result.started = true;

    // Both streams at once, each on a reader of its own: a child blocked on a full
    // standard-error pipe would never finish writing standard output. The readers own the
    // read ends from here on.
    const auto streams = std::make_shared<capturedStreams>();
    startReader(streams, outRead.release(), &capturedStreams::out);
    startReader(streams, errRead.release(), &capturedStreams::err);

    std::unique_lock lock(streams->mutex);
    const auto streamsEnded = [&] { return streams->open == 0; };
    bool ended = true;
    if (limited) {
        ended = streams->ended.wait_until(lock, deadline, streamsEnded);
        if (ended) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            lock.unlock();
            ended = WaitForSingleObject(process.handle, DWORD(std::max<int64_t>(left.count(), 0))) ==
                    WAIT_OBJECT_0;
            lock.lock();
        }
    } else {
        streams->ended.wait(lock, streamsEnded);
    }
    if (!ended) {
        if (inJob)
            TerminateJobObject(job, 1);
        else
            TerminateProcess(process.handle, 1);
        // Every writer has ended with the job; a program outside it may still hold a pipe, and
        // its reader is then left behind rather than waited for.
        streams->ended.wait_for(lock, std::chrono::seconds(2), streamsEnded);
        result.out = streams->out;
        result.err = streams->err;
        lock.unlock();
        WaitForSingleObject(process.handle, 2000);
        result.timedOut = true;
        result.exitCode = -1;
        result.failure = "time limit of " + std::to_string(timeLimit.count()) + " ms passed";
        return result;
    }
    result.out = std::move(streams->out);
    result.err = std::move(streams->err);
    lock.unlock();

    WaitForSingleObject(process.handle, INFINITE);
    DWORD code = 0;
    if (!GetExitCodeProcess(process.handle, &code)) {
        result.failure = "exit status unknown: " + systemErrorText(GetLastError());
        result.exitCode = -1;
        return result;
    }
    result.exitCode = code;
    if (code != 0) result.failure = "exit status " + std::to_string(code);
    return result;
}

std::string ownExecutablePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return narrow(buffer.data(), n);
        buffer.resize(buffer.size() * 2); // cut short: try a larger buffer
    }
}
