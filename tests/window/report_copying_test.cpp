#include <gtest/gtest.h>

#include "test_window.h"

#include <cstring>
#include <string>

#include "check/scan_state.h"
#include "support/clipboard_text.h"
#include "support/scan_state_setup.h"
#include "text/catalogue.h"
#include "window/keyboard_focus.h"
#include "window/report_copying.h"
#include "window/window_state.h"

namespace {

// The clipboard's text, or "(none)" when it holds no text.
std::wstring clipboardText() {
    if (!OpenClipboard(nullptr)) return L"(not opened)";
    std::wstring text = L"(none)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars != nullptr) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// The report's lines end in CR LF; the umlaut and dash check the UTF-16 conversion.
const std::string report =
    "TONVELO PRO \xE2\x80\x93 HARDWARE-TEST\r\nArbeitsspeicher: 16 GB (gr\xC3\xB6\xC3\x9F"
    "er)\r\n";
const std::wstring reportWide =
    L"TONVELO PRO \u2013 HARDWARE-TEST\r\nArbeitsspeicher: 16 GB (gr\u00F6\u00DFer)\r\n";

// Holds the keys down in this thread's keyboard state, as GetKeyState reads it.
class heldKeys {
  public:
    explicit heldKeys(std::initializer_list<int> keys) {
        GetKeyboardState(saved_);
        BYTE state[256];
        std::memcpy(state, saved_, sizeof state);
        for (int key : keys)
            state[key] = 0x80;
        SetKeyboardState(state);
    }
    ~heldKeys() { SetKeyboardState(saved_); }

  private:
    BYTE saved_[256];
};

UINT copyEntryState(HWND window) {
    return GetMenuState(GetSystemMenu(window, FALSE), copyReportCommand, MF_BYCOMMAND);
}

} // namespace

using reportCopyingTest = windowTest;

TEST_F(reportCopyingTest, ctrlCCopiesTheReportSilentlyAndOnlyOnceThereIsOne) {
    putOnClipboard(L"held before");
    const heldKeys control({VK_CONTROL});

    // Before a check: nothing happens, the clipboard keeps what it had.
    SendMessageW(window, WM_KEYDOWN, 'C', 0);
    EXPECT_EQ(clipboardText(), L"held before");

    scanSetup withReport;
    withReport.report = report;
    writeScanState(withReport);
    ValidateRect(window, nullptr);
    SendMessageW(window, WM_KEYDOWN, 'C', 0);
    EXPECT_EQ(clipboardText(), reportWide);
    // Silent: no repaint, and the key is no keyboard use that would bring up the focus ring.
    EXPECT_FALSE(takeRepaintRequest(window));
    EXPECT_FALSE(mainWindowState.focus.ringShown);
}

TEST_F(reportCopyingTest, systemMenuEntryIsEnabledWithAReportAndCopiesIt) {
    HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, nullptr);
    wchar_t text[64] = {};
    ASSERT_GT(GetMenuStringW(menu, copyReportCommand, text, 64, MF_BYCOMMAND), 0);
    EXPECT_EQ(std::wstring(text), germanUI ? L"Bericht kopieren\tStrg+C" : L"Copy report\tCtrl+C");

    SendMessageW(window, WM_INITMENUPOPUP, WPARAM(menu), MAKELPARAM(0, TRUE));
    EXPECT_TRUE(copyEntryState(window) & MF_GRAYED) << "enabled before a check";

    scanSetup withReport;
    withReport.report = report;
    writeScanState(withReport);
    SendMessageW(window, WM_INITMENUPOPUP, WPARAM(menu), MAKELPARAM(0, TRUE));
    EXPECT_FALSE(copyEntryState(window) & MF_GRAYED) << "disabled with a report";

    putOnClipboard(L"held before");
    SendMessageW(window, WM_SYSCOMMAND, copyReportCommand, 0);
    EXPECT_EQ(clipboardText(), reportWide);

    writeScanState({});
    SendMessageW(window, WM_INITMENUPOPUP, WPARAM(menu), MAKELPARAM(0, TRUE));
    EXPECT_TRUE(copyEntryState(window) & MF_GRAYED) << "enabled after the report is gone";
}
