#include "platform/window_messages.h"

#include <atomic>

#include <windows.h>

namespace {
std::atomic<postObserver> observer{nullptr};
}

void setPostObserver(postObserver o) {
    observer.store(o);
}

void postWindowMessage(windowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (auto o = observer.load()) o(window, message, wParam, lParam);
    // No window (a check run without one): PostMessageW with a null window would post a
    // thread message to the calling thread instead, which nobody reads.
    if (window == 0) return;
    PostMessageW(reinterpret_cast<HWND>(window), message, wParam, lParam);
}

void invalidateWindow(windowHandle window) {
    InvalidateRect(reinterpret_cast<HWND>(window), nullptr, FALSE);
}
