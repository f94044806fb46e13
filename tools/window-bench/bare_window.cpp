// The least a window can do under this Wine: the product's class name and size, one flat fill
// of the colour window_bench waits for, no fonts, no GDI+. Its first-paint time is the floor
// that the product's own start-up adds to.
#include <windows.h>

#include "window/main_window.h"

namespace {

LRESULT CALLBACK bareWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH fill = CreateSolidBrush(RGB(17, 26, 51));
        FillRect(dc, &paint.rcPaint, fill);
        DeleteObject(fill);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = bareWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = mainWindowClassName;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    if (RegisterClassW(&windowClass) == 0) return 1;
    HWND window = CreateWindowExW(0, mainWindowClassName, L"bare window", WS_OVERLAPPEDWINDOW, 80, 40, 1160,
                                  760, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}
