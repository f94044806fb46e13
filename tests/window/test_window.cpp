/*
 * Keeps one real main window alive for the test process and brings it back to a known state around
 * each test. The helpers work on the message queue and update region of the calling thread's
 * windows, so they belong on the thread that created the window. closeNextMessageBox is the
 * exception: it polls from a second thread, because the tested thread is stuck inside the box
 * meanwhile.
 */
#include <gtest/gtest.h>

#include "test_window.h"

#include <thread>

#include "check/scan_state.h"
#include "render/buttons.h"
#include "render/fonts.h"
#include "support/scan_state_setup.h"
#include "window/main_window.h"
#include "window/pointer_input.h"

HWND windowTest::window = nullptr;

void windowTest::SetUpTestSuite() {
    // Test suites that alias this fixture each run this function, and the later ones reuse the
    // window.
    if (window != nullptr) return;
    createFonts();
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    ASSERT_NE(registerMainWindowClass(instance), 0);
    window = createMainWindow(instance);
    ASSERT_NE(window, nullptr);
    mainWindow = reinterpret_cast<windowHandle>(window);
}

void windowTest::SetUp() {
    ASSERT_NE(window, nullptr);
    writeScanState({});
    mainWindowState.painted.clear();
    mainWindowState.hover = 0;
    mainWindowState.focus = {};
    mainWindowState.mouseTracking = false;
    // The timer goes before the queue is drained, because KillTimer does not remove WM_TIMER
    // messages already posted.
    KillTimer(window, 1);
    drainMessages(0);
    ValidateRect(window, nullptr);
}

void windowTest::TearDown() {
    KillTimer(window, 1);
    drainMessages(0);
}

bool takeRepaintRequest(HWND window) {
    const bool pending = GetUpdateRect(window, nullptr, FALSE) != 0;
    ValidateRect(window, nullptr);
    return pending;
}

int drainMessages(UINT message) {
    int count = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // With 0 the queue is emptied and nothing is counted. Messages are dropped without being
        // dispatched.
        if (message != 0 && msg.message == message) ++count;
        // WM_PAINT stays in the queue until the window is valid again.
        if (msg.message == WM_PAINT) ValidateRect(msg.hwnd, nullptr);
    }
    return count;
}

void paintNow(HWND window) {
    InvalidateRect(window, nullptr, FALSE);
    // Sends WM_PAINT straight to the window procedure, so painting is finished on return.
    UpdateWindow(window);
}

namespace {

struct boxSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK findBox(HWND candidate, LPARAM param) {
    auto* search = reinterpret_cast<boxSearch*>(param);
    wchar_t className[16] = {};
    GetClassNameW(candidate, className, 16);
    DWORD process = 0;
    GetWindowThreadProcessId(candidate, &process);
    if (process == search->process && std::wstring(className) == L"#32770" && IsWindowVisible(candidate)) {
        search->found = candidate;
        // Returning FALSE ends the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

std::wstring windowText(HWND window) {
    wchar_t buffer[2048] = {};
    GetWindowTextW(window, buffer, 2048);
    return buffer;
}

} // namespace

std::future<messageBoxSeen> closeNextMessageBox(DWORD timeoutMs) {
    return std::async(std::launch::async, [timeoutMs] {
        messageBoxSeen seen;
        const ULONGLONG end = GetTickCount64() + timeoutMs;
        while (GetTickCount64() < end) {
            boxSearch search{GetCurrentProcessId(), nullptr};
            EnumWindows(findBox, reinterpret_cast<LPARAM>(&search));
            if (search.found != nullptr) {
                seen.shown = true;
                wchar_t text[2048] = {};
                GetDlgItemTextW(search.found, 0xFFFF, text, 2048);
                seen.text = text;
                seen.caption = windowText(search.found);
                seen.owner = GetWindow(search.found, GW_OWNER);
                // Posted last, since the box and its texts are gone once OK is handled.
                PostMessageW(search.found, WM_COMMAND, IDOK, 0);
                return seen;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Reached on timeout, with shown still false.
        return seen;
    });
}
