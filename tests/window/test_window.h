// The real main window, created once per test process through the product's own start-up
// pieces, and helpers to observe what the window code does with it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <future>
#include <string>

#include "support/busy_machine.h"

// Creates the window (once), makes it mainWindow, and resets the scan state, the hover and
// tracking values and the button rectangles before every test.
class windowTest : public testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    static HWND window;
};

// True when the window has an invalid area waiting for WM_PAINT; clears it.
bool takeRepaintRequest(HWND window);
// Removes every message waiting for this thread, returning how many of the given kind there were.
int drainMessages(UINT message);
// Paints the window now, so that the button rectangles are published.
void paintNow(HWND window);

struct messageBoxSeen {
    bool shown = false;
    std::wstring text;
    std::wstring caption;
    HWND owner = nullptr;
};
// Watches for a message box of this process for up to timeoutMs, reads it and closes it with OK.
std::future<messageBoxSeen> closeNextMessageBox(DWORD timeoutMs);
