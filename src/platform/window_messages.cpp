/*
 * Reports each posted message to the observer, when one is set, before the platform delivers it.
 */
#include "platform/window_messages.h"

#include <atomic>

namespace {
std::atomic<postObserver> observer{nullptr};
}

void setPostObserver(postObserver o) {
    observer.store(o);
}

void postWindowMessage(windowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Loaded once, so that a concurrent reset to null cannot fall between the test and the call.
    if (auto o = observer.load()) o(window, message, wParam, lParam);
    deliverWindowMessage(window, message, wParam, lParam);
}
