#include "window/main_window.h"

#include "check/command_line.h"
#include "check/scan_state.h"
#include "check/unattended_run.h"
#include "evaluation/program_version.h"
#include "platform/ui_language.h"
#include "render/fonts.h"
#include "render/logo.h"
#include "render/logo_icon.h"
#include "text/catalogue.h"
#include "window/abandoned_check.h"
#include "window/report_saving.h"
#include "window/system_menu.h"
#include "window/window_proc.h"

ATOM registerMainWindowClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(WNDCLASSEXW);
    windowClass.style = CS_VREDRAW | CS_HREDRAW;
    windowClass.lpfnWndProc = wndProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    // The title bar and Alt+Tab take the small and the large icon in the sizes this screen
    // uses; Windows picks the nearest entries of the icon group. Shared icons: never destroyed.
    const wchar_t* icon = MAKEINTRESOURCEW(TONVELO_LOGO_ICON);
    windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, icon, IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                      GetSystemMetrics(SM_CYICON), LR_SHARED));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(
        instance, icon, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // No background brush: every paint fills the whole client area itself.
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = mainWindowClassName;
    return RegisterClassExW(&windowClass);
}

HWND createMainWindow(HINSTANCE instance) {
    RECT outer{};
    mainWindowState.dpi = dpiOfMonitorAt(mainWindowUsualRect);
    // The work area of the monitor the window opens on (the one its usual rectangle mostly lies on).
    fitMainWindow(workAreaAt(mainWindowUsualRect), mainWindowState.dpi, mainWindowUsualRect.left,
                  mainWindowUsualRect.top, outer, mainWindowState.scale);
    HWND window = CreateWindowExW(0, mainWindowClassName, mainWindowTitle, mainWindowStyle, outer.left,
                                  outer.top, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                  nullptr, instance, nullptr);
    if (window != nullptr) addCommandMenuEntries(window);
    return window;
}

void runMessageLoop() {
    MSG message{};
    // GetMessageW returns -1 on failure, which must end the loop as WM_QUIT's 0 does.
    while (static_cast<int32_t>(GetMessageW(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int runHardwareTest() {
    detectGermanUI();
    return runMainWindow();
}

int runMainWindow() {
    // A failure only means the drawn substitute logo; it is not reported.
    initGDIPlusAndLogo();
    createFonts();

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND window = nullptr;
    if (registerMainWindowClass(instance) != 0) window = createMainWindow(instance);
    if (window == nullptr) {
        showMessage(0, tr("start_error"), tr("error_title"), messageBoxError);
    } else {
        setMainWindow(window);
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
        runMessageLoop();
    }

    deleteFonts();
    shutdownGDIPlus();
    // Last, so that the process ends right after it: a check may still run on its worker.
    removeAbandonedCheckFiles();
    return 0;
}

int runProgram(std::u16string_view commandLine) {
    const commandLineRequest request = parseCommandLine(splitCommandLine(commandLine));
    if (request.unattended) {
        // A script is waiting: nothing may show on screen, whatever the command line holds.
        applyLanguageChoice(request.language);
        return runUnattendedCheck(request);
    }
    if (request.fault != commandLineFault::none) {
        // Someone at the screen (a shortcut with a stray argument): the window as without one.
        applyLanguageChoice(languageChoice::system);
        writeErrorLine(commandLineFaultText(request));
        runHardwareTest();
        return exitCommandLineNotUnderstood;
    }
    applyLanguageChoice(request.language);
    if (request.help) {
        showMessage(0, usageText(), programName, messageBoxInformation);
        return 0;
    }
    return runMainWindow();
}
