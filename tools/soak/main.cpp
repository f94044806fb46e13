// Soak of the real window: consecutive hardware checks in one process, each started by a click
// on "Check hardware now" and run by the product's own worker, pipeline and tests, with the
// PowerShell and nvidia-smi stand-ins answering a fixed NVIDIA machine. The window paints
// throughout (progress timer, stage reports, end of check) and once more after each check.
// After every check it prints the process's resident memory, handles and GDI objects (see
// process_counters.h for how each is measured), then the growth per check after the first
// three, as a least-squares slope, in lines "soak growth_<what>_per_check <value>".
// Options:
//   --checks N                 checks to run (default 100)
//   --limit-rss-kib X, --limit-handles X, --limit-gdi X
//                              fail (exit status 1) when that growth per check exceeds X
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/scan_state.h"
#include "platform/environment.h"
#include "platform/ui_language.h"
#include "process_counters.h"
#include "render/fonts.h"
#include "render/logo.h"
#include "scan/gpu_test.h"
#include "window/main_window.h"

namespace {

using monotonic = std::chrono::steady_clock;

constexpr int firstCountedCheck = 4; // the first three checks may still fill caches
constexpr double checkTimeLimitSeconds = 300;

double secondsSince(monotonic::time_point start) {
    return std::chrono::duration<double>(monotonic::now() - start).count();
}

struct options {
    int checks = 100;
    std::optional<double> limitRssKiB, limitHandles, limitGdi;
};

options readOptions(int argc, char** argv) {
    options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const double value = std::atof(argv[i + 1]);
        if (name == "--checks")
            o.checks = std::max(1, std::atoi(argv[i + 1]));
        else if (name == "--limit-rss-kib")
            o.limitRssKiB = value;
        else if (name == "--limit-handles")
            o.limitHandles = value;
        else if (name == "--limit-gdi")
            o.limitGdi = value;
    }
    return o;
}

// Least-squares slope of the values over their check numbers.
double slope(const std::vector<std::pair<int, double>>& points) {
    if (points.size() < 2) return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [x, y] : points)
        sx += x, sy += y, sxx += double(x) * x, sxy += x * y;
    const double n = double(points.size());
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

struct window {
    HWND handle = nullptr;
    int paints = 0; // WM_PAINT messages dispatched so far
};

// Dispatches what arrives until the time is up or, when given, the message has been dispatched.
bool pump(window& w, double seconds, std::optional<UINT> until = std::nullopt) {
    const monotonic::time_point start = monotonic::now();
    while (secondsSince(start) < seconds) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_PAINT) ++w.paints;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            if (until && msg.message == *until) return true;
        }
        const double left = seconds - secondsSince(start);
        if (left > 0) MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(left * 1000) + 1, QS_ALLINPUT);
    }
    return !until;
}

// A press on "Check hardware now" (client 34, H - 70 to 300, H - 24), as the pointer gives it.
void clickScanButton(const window& w) {
    RECT client{};
    GetClientRect(w.handle, &client);
    const LPARAM at = MAKELPARAM(167, client.bottom - 47);
    PostMessageW(w.handle, WM_MOUSEMOVE, 0, at);
    PostMessageW(w.handle, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(w.handle, WM_LBUTTONUP, 0, at);
}

std::string lastCheckError() {
    readLock guard(scanState.lock);
    if (scanState.result) return {};
    return scanState.errorText.empty() ? std::string("no result") : scanState.errorText;
}

void printRow(const char* label, const processCounters& c, int paints, double seconds) {
    std::printf("%5s | %8lld %8lld %8lld | %6d %7.2f\n", label, (long long)c.residentKiB,
                (long long)c.handles, (long long)c.gdiObjects, paints, seconds);
    std::fflush(stdout);
}

bool within(const char* what, double growth, const std::optional<double>& limit) {
    if (!limit || growth <= *limit) return true;
    std::printf("soak: %s grows by %.3f per check, above the limit %.3f\n", what, growth, *limit);
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // The product's checks run here, and their graphics card test starts this program again as
    // its child.
    if (argc >= 2 && argv[1] == gpuTestSwitch)
        return runGraphicsCardTestChild(std::vector<std::string>(argv, argv + argc));
    const options o = readOptions(argc, argv);

    // Both stand-ins first on PATH, each with its own answer.
    setEnvironment("PATH", std::string(TONVELO_STANDIN_DIR) + ";" + environmentValue("PATH"));
    setEnvironment("FAKE_TOOL_POWERSHELL_STDOUT_FILE", std::string(TONVELO_SOAK_DOCUMENT));
    setEnvironment("FAKE_TOOL_NVIDIA_SMI_STDOUT_FILE", std::string(TONVELO_SOAK_NVIDIA_ANSWER));

    // The product's start-up, as runHardwareTest does it.
    detectGermanUI();
    initGDIPlusAndLogo();
    createFonts();
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    window w;
    if (registerMainWindowClass(instance) != 0) w.handle = createMainWindow(instance);
    if (w.handle == nullptr) {
        std::printf("soak: the window could not be created\n");
        return 1;
    }
    mainWindow = reinterpret_cast<windowHandle>(w.handle);
    ShowWindow(w.handle, SW_SHOW);
    UpdateWindow(w.handle);
    pump(w, 0.5);

    std::printf("soak: %d checks of the real window in one process (stand-in PowerShell and nvidia-smi)\n",
                o.checks);
    std::printf("platform's own counts: GetProcessHandleCount %lld, GetGuiResources(GDI) %lld\n",
                (long long)reportedHandleCount(), (long long)reportedGdiObjectCount());
    std::printf("rss: working set; handles: SystemHandleInformation entries; gdi: GetGuiResources, or the "
                "process's GDI handle table where that gives 0\n\n");
    std::printf("%5s | %8s %8s %8s | %6s %7s\n", "check", "rss KiB", "handles", "gdi", "paints", "s");
    printRow("start", measureProcess(), w.paints, 0);

    std::vector<std::pair<int, double>> rss, handles, gdi;
    for (int check = 1; check <= o.checks; ++check) {
        const monotonic::time_point start = monotonic::now();
        const int paintsBefore = w.paints;
        clickScanButton(w);
        if (!pump(w, checkTimeLimitSeconds, wmScanDone)) {
            std::printf("soak: check %d did not end within %.0f s\n", check, checkTimeLimitSeconds);
            return 1;
        }
        // The worker thread ends right after posting; the last repaints follow.
        pump(w, 0.25);
        RedrawWindow(w.handle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ++w.paints;
        if (const std::string error = lastCheckError(); !error.empty()) {
            std::printf("soak: check %d failed: %s\n", check, error.c_str());
            return 1;
        }
        const processCounters c = measureProcess();
        printRow(std::to_string(check).c_str(), c, w.paints - paintsBefore, secondsSince(start));
        if (check >= firstCountedCheck) {
            rss.emplace_back(check, double(c.residentKiB));
            handles.emplace_back(check, double(c.handles));
            gdi.emplace_back(check, double(c.gdiObjects));
        }
    }

    DestroyWindow(w.handle);
    pump(w, 0.1);
    deleteFonts();
    shutdownGDIPlus();

    const double rssGrowth = slope(rss), handleGrowth = slope(handles), gdiGrowth = slope(gdi);
    std::printf("\ngrowth per check from check %d on (least-squares slope):\n", firstCountedCheck);
    std::printf("soak growth_rss_kib_per_check %.3f\n", rssGrowth);
    std::printf("soak growth_handles_per_check %.3f\n", handleGrowth);
    std::printf("soak growth_gdi_per_check %.3f\n", gdiGrowth);
    const bool ok = within("resident memory (KiB)", rssGrowth, o.limitRssKiB) &&
                    within("the handle count", handleGrowth, o.limitHandles) &&
                    within("the GDI object count", gdiGrowth, o.limitGdi);
    return ok ? 0 : 1;
}
