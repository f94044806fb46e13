// The fake GDI+ library (see fake_gdiplus.h). Only what the logo code resolves is exported.
#include "fake_gdiplus.h"

namespace {
// Exports a few GDI+ functions under their real names, each counting its call in one shared record
// and noting the arguments the tests check. The accessor exported beside them hands out the
// address of that record, so a test presets answers in the same object the calls write to. The two
// integers serve purely as distinct non-null addresses for handles.
fakeGdiplusState state;
int fakeImage;
int fakeGraphics;
} // namespace

extern "C" {

__declspec(dllexport) fakeGdiplusState* WINAPI fakeGdiplus() {
    return &state;
}

__declspec(dllexport) int WINAPI GdiplusStartup(ULONG_PTR* token, const void* input, void* output) {
    // Follows the field order of GdiplusStartupInput, so the untyped pointer can be read without
    // the GDI+ headers.
    struct startupInput {
        UINT32 version;
        UINT_PTR callback;
        BOOL suppressThread;
        BOOL suppressCodecs;
    };
    const auto* in = static_cast<const startupInput*>(input);
    ++state.startups;
    state.startVersion = in->version;
    state.startCallback = in->callback;
    state.startSuppressThread = in->suppressThread;
    state.startSuppressCodecs = in->suppressCodecs;
    state.startOutputGiven = output != nullptr;
    // A preset failure returns before the token is written, so the caller's token keeps its value.
    if (state.startStatus != 0) {
        return state.startStatus;
    }
    *token = fakeGdiplusToken;
    return 0;
}

__declspec(dllexport) void WINAPI GdiplusShutdown(ULONG_PTR token) {
    ++state.shutdowns;
    state.shutdownToken = token;
}

__declspec(dllexport) int WINAPI GdipCreateBitmapFromFile(const WCHAR* file, void** bitmap) {
    ++state.loads;
    lstrcpynW(state.loadPath, file, MAX_PATH);
    // Reset first, so a missing file reads as -1 and not as the size from an earlier load.
    state.loadFileSize = -1;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExW(file, GetFileExInfoStandard, &data)) {
        state.loadFileSize = (LONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    *bitmap = state.loadGivesImage ? &fakeImage : nullptr;
    return state.loadStatus;
}

__declspec(dllexport) int WINAPI GdipDisposeImage(void*) {
    ++state.disposals;
    return 0;
}

__declspec(dllexport) int WINAPI GdipCreateFromHDC(HDC, void** graphics) {
    ++state.graphicsCreated;
    *graphics = &fakeGraphics;
    return 0;
}

__declspec(dllexport) int WINAPI GdipDeleteGraphics(void*) {
    ++state.graphicsDeleted;
    return 0;
}

__declspec(dllexport) int WINAPI GdipDrawImageRectI(void*, void*, INT x, INT y, INT width, INT height) {
    ++state.draws;
    state.drawRect[0] = x;
    state.drawRect[1] = y;
    state.drawRect[2] = width;
    state.drawRect[3] = height;
    return 0;
}

} // extern "C"
