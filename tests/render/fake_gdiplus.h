// A stand-in for gdiplus.dll that the logo tests load in its place: it records how it is
// called and answers with the statuses a test sets.
#pragma once

#include <windows.h>

struct fakeGdiplusState {
    // Set by the test.
    int startStatus = 0; // what GdiplusStartup returns
    int loadStatus = 0;  // what GdipCreateBitmapFromFile returns
    bool loadGivesImage = true;
    // Recorded by the fake.
    int startups = 0;
    UINT32 startVersion = 0;
    UINT_PTR startCallback = 1;
    BOOL startSuppressThread = 1;
    BOOL startSuppressCodecs = 1;
    bool startOutputGiven = true;
    int shutdowns = 0;
    ULONG_PTR shutdownToken = 0;
    int loads = 0;
    WCHAR loadPath[MAX_PATH] = {};
    LONGLONG loadFileSize = -1; // size of the file when it was loaded; -1 when missing
    int disposals = 0;
    int graphicsCreated = 0;
    int graphicsDeleted = 0;
    int draws = 0;
    INT drawRect[4] = {};
};

// The token GdiplusStartup hands out, and the image GdipCreateBitmapFromFile hands out.
inline constexpr ULONG_PTR fakeGdiplusToken = 0x7707;

using fakeGdiplusStateProc = fakeGdiplusState*(WINAPI*)();
