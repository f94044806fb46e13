/*
 * Both do nothing: without windows, the observer's report is a post's whole effect.
 */
#include "platform/window_messages.h"

void deliverWindowMessage(windowHandle, uint32_t, uintptr_t, intptr_t) {}

void invalidateWindow(windowHandle) {}
