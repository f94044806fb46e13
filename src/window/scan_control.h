// Starting a check from the window thread, and the two window messages around a running check:
// the progress timer's tick and the worker's end-of-check message.
#pragma once

#include <windows.h>

inline constexpr UINT_PTR progressTimerID = 1;
inline constexpr UINT progressTimerIntervalMs = 120;

// Resets the scan state to a running check, starts the progress timer, requests a repaint and
// starts the worker on its own thread; returns at once. Only while no check runs.
void startScan();

// WM_TIMER: creeps the progress and repaints.
void handleProgressTimer(HWND window);

// wmScanDone: stops the progress timer and repaints.
void handleScanDone(HWND window);
