// Stand-in for a helper program (powershell.exe, nvidia-smi.exe) in the query tests.
// Everything it does is chosen by environment variables, so the tests need no arguments of
// their own and the product's exact arguments reach it untouched:
//   FAKE_TOOL_ARGS_FILE    write the received arguments there, one per line, UTF-8
//   FAKE_TOOL_RUN_LOG      append this program's own path there, one line per run
//   FAKE_TOOL_STDIN_REPORT read standard input to its end, print "stdin-eof <bytes>" or
//                          "stdin-error" on standard output
//   FAKE_TOOL_STDOUT_FILE  copy that file's bytes to standard output
//   FAKE_TOOL_STDERR_FILE  copy that file's bytes to standard error
//   FAKE_TOOL_FLOOD        write that many bytes ('o' / 'e') to each stream, interleaved
//                          in small chunks
//   FAKE_TOOL_EXIT         the exit status (default 0)
//   FAKE_TOOL_HANG         never exit, once everything above is done, when this program's
//                          own file name is the value (letter case ignored), e.g.
//                          nvidia-smi.exe: PowerShell answers, nvidia-smi then never ends
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The platform part: environment, files, raw standard streams and the program's own path.
#ifdef _WIN32
#include <windows.h>

namespace {

std::string narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring widen(const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n);
    return out;
}

std::string env(const char* name) {
    const wchar_t* value = _wgetenv(widen(name).c_str());
    return value ? narrow(value) : std::string();
}

FILE* openFile(const std::string& path, const char* mode) {
    return _wfopen(widen(path).c_str(), widen(mode).c_str());
}

// WriteFile on the raw handle: binary, unbuffered, no CR LF translation.
void writeStream(int stream, const char* data, size_t size) {
    HANDLE handle = GetStdHandle(stream == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(handle, data, DWORD(size), &written, nullptr) || written == 0) return;
        data += written, size -= written;
    }
}

// Returns -1 when standard input cannot be read at all.
long long readAllInput() {
    HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return -1;
    long long total = 0;
    char buffer[4096];
    DWORD n = 0;
    for (;;) {
        if (!ReadFile(handle, buffer, sizeof buffer, &n, nullptr)) {
            return GetLastError() == ERROR_BROKEN_PIPE ? total : -1;
        }
        if (n == 0) return total;
        total += n;
    }
}

std::string ownPath() {
    wchar_t buffer[32768];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, 32768);
    return narrow(std::wstring(buffer, n));
}

// Sleeps until something ends the process from outside.
[[noreturn]] void hang() {
    for (;;)
        Sleep(INFINITE);
}

} // namespace

int run(const std::vector<std::string>& arguments);

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(narrow(argv[i]));
    return run(arguments);
}

#else
#include <climits>
#include <unistd.h>

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

FILE* openFile(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

void writeStream(int stream, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(stream, data, size);
        if (n <= 0) return;
        data += n, size -= size_t(n);
    }
}

long long readAllInput() {
    long long total = 0;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(0, buffer, sizeof buffer);
        if (n < 0) return -1;
        if (n == 0) return total;
        total += n;
    }
}

std::string ownPath() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

[[noreturn]] void hang() {
    for (;;)
        pause();
}

} // namespace

int run(const std::vector<std::string>& arguments);

int main(int argc, char** argv) {
    return run(std::vector<std::string>(argv + 1, argv + argc));
}

#endif

namespace {

std::string readFile(const std::string& path) {
    std::string bytes;
    FILE* file = openFile(path, "rb");
    if (file == nullptr) return bytes;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
}

void writeFile(const std::string& path, const char* mode, const std::string& bytes) {
    FILE* file = openFile(path, mode);
    if (file == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void flood(size_t bytes) {
    const std::string out(4096, 'o'), err(4096, 'e');
    for (size_t done = 0; done < bytes;) {
        const size_t n = std::min<size_t>(4096, bytes - done);
        writeStream(1, out.data(), n);
        writeStream(2, err.data(), n);
        done += n;
    }
}

} // namespace

int run(const std::vector<std::string>& arguments) {
    if (const std::string path = env("FAKE_TOOL_RUN_LOG"); !path.empty()) {
        writeFile(path, "ab", ownPath() + "\n");
    }
    if (const std::string path = env("FAKE_TOOL_ARGS_FILE"); !path.empty()) {
        std::string lines;
        for (const std::string& argument : arguments)
            lines += argument + "\n";
        writeFile(path, "wb", lines);
    }
    if (!env("FAKE_TOOL_STDIN_REPORT").empty()) {
        const long long n = readAllInput();
        const std::string report = n < 0 ? "stdin-error" : "stdin-eof " + std::to_string(n);
        writeStream(1, report.data(), report.size());
    }
    if (const std::string path = env("FAKE_TOOL_STDOUT_FILE"); !path.empty()) {
        const std::string bytes = readFile(path);
        writeStream(1, bytes.data(), bytes.size());
    }
    if (const std::string path = env("FAKE_TOOL_STDERR_FILE"); !path.empty()) {
        const std::string bytes = readFile(path);
        writeStream(2, bytes.data(), bytes.size());
    }
    if (const std::string count = env("FAKE_TOOL_FLOOD"); !count.empty()) {
        flood(std::strtoull(count.c_str(), nullptr, 10));
    }
    if (const std::string name = env("FAKE_TOOL_HANG"); !name.empty()) {
        const std::string path = ownPath();
        const std::string own = path.substr(path.find_last_of("\\/") + 1);
        const auto lower = [](std::string text) {
            for (char& c : text)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            return text;
        };
        if (lower(own) == lower(name)) hang();
    }
    const std::string exitStatus = env("FAKE_TOOL_EXIT");
    return exitStatus.empty() ? 0 : std::atoi(exitStatus.c_str());
}
