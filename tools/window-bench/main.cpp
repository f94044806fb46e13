// Window figures, printed as "ratio <name> <value>" lines for scripts/bench:
//   paint_ms        median wall time of one full paint of the real window (this process creates
//                   it through the product's own start-up pieces and repaints it 100 times)
//   first_paint_ms  median time from CreateProcess of the product to its first complete
//                   picture (the last element drawn, the close button, has its colour)
//   first_paint_vs_bare
//                   median over pairs of starts of the product's first paint divided by that of a
//                   bare window started right after it: Wine's start-up time swings from run to
//                   run by more than the product adds, and the two of a pair meet the same load
//   idle_cpu_pct    processor time the idle product takes over 5 s, in percent of one core
// Options: --rounds N (3 x N pairs of starts, default 5).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "check/scan_state.h"
#include "platform/ui_language.h"
#include "render/fonts.h"
#include "render/logo.h"
#include "text/catalogue.h"
#include "window/main_window.h"

namespace {

using monotonic = std::chrono::steady_clock;

double millisecondsSince(monotonic::time_point start) {
    return std::chrono::duration<double, std::milli>(monotonic::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void pumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

std::vector<double> paintTimes(int paints) {
    detectGermanUI();
    initGDIPlusAndLogo();
    createFonts();
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    std::vector<double> times;
    HWND window = registerMainWindowClass(instance) != 0 ? createMainWindow(instance) : nullptr;
    if (window != nullptr) {
        mainWindow = reinterpret_cast<windowHandle>(window);
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
        pumpMessages();
        for (int i = 0; i < paints; ++i) {
            const monotonic::time_point start = monotonic::now();
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            GdiFlush();
            times.push_back(millisecondsSince(start));
            pumpMessages();
        }
        DestroyWindow(window);
        pumpMessages();
    }
    deleteFonts();
    shutdownGDIPlus();
    return times;
}

std::wstring windowsPath(const std::string& unix) {
    // "/a/b" -> "Z:\a\b": Wine shows the Unix root as drive Z:.
    std::wstring path = L"Z:";
    for (char c : unix)
        path += c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(c));
    return path;
}

struct windowOfProcess {
    DWORD process;
    HWND found;
};

BOOL CALLBACK matchProductWindow(HWND candidate, LPARAM param) {
    auto* search = reinterpret_cast<windowOfProcess*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(candidate, &process);
    wchar_t className[64] = {};
    GetClassNameW(candidate, className, 64);
    if (process == search->process && wcscmp(className, mainWindowClassName) == 0) {
        search->found = candidate;
        return FALSE;
    }
    return TRUE;
}

// A started product, closed and waited for when it goes away.
struct product {
    PROCESS_INFORMATION info{};
    HWND window = nullptr;
    ~product() {
        if (info.hProcess == nullptr) return;
        if (window != nullptr) PostMessageW(window, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(info.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
};

// Starts the product and waits until its first picture is complete; returns the milliseconds
// it took, or a negative value when it did not get there within 60 s.
double startAndWaitForFirstPaint(product& p, const std::wstring& exe) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const monotonic::time_point start = monotonic::now();
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &p.info)) {
        p.info = {};
        return -1;
    }
    // The close button is painted last; its flat fill appears only once the whole paint is done.
    const COLORREF closeFill = RGB(17, 26, 51);
    while (millisecondsSince(start) < 60000) {
        if (p.window == nullptr) {
            windowOfProcess search{p.info.dwProcessId, nullptr};
            EnumWindows(matchProductWindow, reinterpret_cast<LPARAM>(&search));
            p.window = search.found;
        }
        if (p.window != nullptr) {
            RECT client{};
            GetClientRect(p.window, &client);
            HDC dc = GetDC(p.window);
            const COLORREF pixel = GetPixel(dc, client.right - 168, client.bottom - 47);
            ReleaseDC(p.window, dc);
            if (pixel == closeFill) return millisecondsSince(start);
        }
        Sleep(1);
    }
    return -1;
}

double processCpuMilliseconds(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    auto value = [](const FILETIME& f) {
        return double((uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime);
    };
    return (value(kernel) + value(user)) / 10000.0;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));

    const std::vector<double> paints = paintTimes(100);
    if (paints.empty()) {
        std::printf("the window could not be created\n");
        return 1;
    }
    std::printf("paint: %zu paints, median %.3f ms, min %.3f ms, max %.3f ms\n", paints.size(),
                median(paints), *std::min_element(paints.begin(), paints.end()),
                *std::max_element(paints.begin(), paints.end()));

    // One start of each first, not counted: Wine's first GUI start after a quiet spell can stall.
    const std::wstring productExe = windowsPath(TONVELO_PRODUCT_EXE);
    const std::wstring bareExe = windowsPath(TONVELO_BARE_WINDOW_EXE);
    for (const std::wstring& exe : {productExe, bareExe}) {
        product warmUp;
        startAndWaitForFirstPaint(warmUp, exe);
    }
    // The two windows by turns, so that each pair meets the same load.
    std::vector<double> firstPaints, bareFirstPaints, pairRatios;
    for (int i = 0; i < rounds * 3; ++i) {
        double ms[2] = {};
        for (int which = 0; which < 2; ++which) {
            product p;
            ms[which] = startAndWaitForFirstPaint(p, which == 0 ? productExe : bareExe);
            if (ms[which] < 0) {
                std::printf("the %s did not paint within 60 s\n", which == 0 ? "product" : "bare window");
                return 1;
            }
        }
        firstPaints.push_back(ms[0]);
        bareFirstPaints.push_back(ms[1]);
        pairRatios.push_back(ms[0] / ms[1]);
    }
    std::printf("first paint:");
    for (double ms : firstPaints)
        std::printf(" %.1f", ms);
    std::printf(" ms, median %.1f ms\n", median(firstPaints));
    std::printf("first paint of a bare window (Wine's floor):");
    for (double ms : bareFirstPaints)
        std::printf(" %.1f", ms);
    std::printf(" ms, median %.1f ms\n", median(bareFirstPaints));
    std::printf("product / bare window, pair by pair:");
    for (double r : pairRatios)
        std::printf(" %.3f", r);
    std::printf("\n");

    product idle;
    if (startAndWaitForFirstPaint(idle, productExe) < 0) return 1;
    Sleep(500); // let start-up work settle
    const double before = processCpuMilliseconds(idle.info.hProcess);
    const monotonic::time_point start = monotonic::now();
    Sleep(5000);
    const double idleCpu = processCpuMilliseconds(idle.info.hProcess) - before;
    const double idlePercent = idleCpu / millisecondsSince(start) * 100;
    std::printf("idle: %.1f ms processor time in 5 s\n", idleCpu);

    std::printf("ratio paint_ms %.3f\n", median(paints));
    std::printf("ratio first_paint_ms %.1f\n", median(firstPaints));
    std::printf("ratio first_paint_vs_bare %.3f\n", median(pairRatios));
    std::printf("ratio idle_cpu_pct %.2f\n", idlePercent);
    return 0;
}
