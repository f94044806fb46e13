#include "platform/window_messages.h"

#include <windows.h>

void deliverWindowMessage(windowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // No window (a check run without one): PostMessageW with a null window would post a
    // thread message to the calling thread instead, which nobody reads.
    if (window == 0) return;
    PostMessageW(reinterpret_cast<HWND>(window), message, wParam, lParam);
}

void invalidateWindow(windowHandle window) {
    InvalidateRect(reinterpret_cast<HWND>(window), nullptr, FALSE);
}
