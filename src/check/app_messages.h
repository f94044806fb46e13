// The program's own window messages, all of them: what the check's worker posts to the window,
// and what the window posts to itself. Numbered from WM_APP (0x8000), the range Windows leaves to
// a program for its private messages; written as numbers so that code without <windows.h> can
// post them.
#pragma once

#include <cstdint>

inline constexpr uint32_t appMessageBase = 0x8000; // WM_APP

// A check's stage changed; wParam = the percentage.
inline constexpr uint32_t wmScanProgress = appMessageBase + 1;
// A check ended; its outcome is published in the scan state.
inline constexpr uint32_t wmScanDone = appMessageBase + 2;
// The accessible object's default action pressed a button; wParam = the buttonID. Posted, so that
// the caller in another process gets its answer at once and the press runs on the window thread
// (saving shows a modal message box).
inline constexpr uint32_t wmPressButton = appMessageBase + 3;
