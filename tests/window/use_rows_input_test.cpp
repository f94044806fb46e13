// The detail beside the use rows through the window's own messages: the first use that is not
// suitable by default, the row under the pointer while it is there, the row the Tab key reaches
// after the three buttons; in both languages.
#include <gtest/gtest.h>

#include "test_window.h"

#include "evaluation/cards.h"
#include "evaluation/evaluate.h"
#include "support/language_scope.h"
#include "support/scan_state_setup.h"
#include "view/panel_content.h"
#include "view/picture_scale.h"
#include "view/use_detail.h"
#include "window/picture_geometry.h"
#include "window/window_proc.h"
#include "window/window_state.h"

namespace {

// A PC without a graphics card whose processor takes 25 minutes for vocal extraction ("limited"
// by that time), under a minute for MIDI extraction ("suitable"), and far too long for the other
// two ("not recommended").
std::shared_ptr<const HardwareResult> laptopResult() {
    auto r = std::make_shared<HardwareResult>();
    r->OSName = "Microsoft Windows 10 Home";
    r->Architecture = "64-bit";
    r->Threads = 16;
    r->RAMGB = 32;
    r->GPUVendor = "Intel";
    r->FreeDiskGB = 35;
    r->AVX = r->AVX2 = true;
    r->CPUVectorGFLOPS = 100;
    r->CPUVectorPath = "AVX2+FMA";
    evaluateResult(*r);
    r->Cards = resultCards(*r);
    return r;
}

// The centre of use row i (0-based) in client pixels, as a mouse message carries it.
LPARAM rowCentre(HWND window, size_t i) {
    const pixelRect row = pictureToClient(useRowPlacesOf(pictureSizeOf(window).W, i).row, clientScale());
    return MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2);
}

useDetail shownDetail() {
    return detailFor(readScanView(), mainWindowState.hoverRow, mainWindowState.focus.row);
}

} // namespace

using useRowsInputTest = windowTest;

TEST_F(useRowsInputTest, theDetailByDefaultByPointerAndByTab) {
    for (bool german : {false, true}) {
        SCOPED_TRACE(german ? "de" : "en");
        const languageScope language(german);
        scanSetup done;
        done.result = laptopResult();
        writeScanState(done);
        const scanView view = readScanView();
        ASSERT_NE(view.answer, nullptr);
        const auto& uses = view.answer->uses;
        ASSERT_EQ(uses[0].rating, ratingLimited);
        ASSERT_EQ(uses[1].rating, ratingGood);
        paintNow(window);

        // By default: the first use that is not suitable, with what limits it.
        useDetail detail = shownDetail();
        EXPECT_EQ(detail.row, 1u);
        ASSERT_EQ(detail.lines.size(), 2u);
        EXPECT_EQ(detail.lines[0].text, uses[0].estimateWithRange);
        EXPECT_EQ(detail.lines[1].text,
                  tr("limit_line").substr(0, tr("limit_line").size() - 2) + uses[0].limitText);

        // The pointer over the third row shows its detail until it leaves the window.
        wndProc(window, WM_MOUSEMOVE, 0, rowCentre(window, 2));
        EXPECT_EQ(mainWindowState.hoverRow, 3u);
        EXPECT_TRUE(takeRepaintRequest(window));
        detail = shownDetail();
        EXPECT_EQ(detail.row, 3u);
        EXPECT_EQ(detail.lines[0].text, uses[2].estimateWithRange);
        wndProc(window, WM_MOUSELEAVE, 0, 0);
        EXPECT_EQ(mainWindowState.hoverRow, 0u);
        EXPECT_TRUE(takeRepaintRequest(window));

        // Tab: "Check hardware now", "Close" (no report to save), then the rows; the suitable
        // second row shows its estimate alone.
        for (int i = 0; i < 4; ++i)
            wndProc(window, WM_KEYDOWN, VK_TAB, 1);
        EXPECT_EQ(mainWindowState.focus.button, 0);
        EXPECT_EQ(mainWindowState.focus.row, 2u);
        detail = shownDetail();
        EXPECT_EQ(detail.row, 2u);
        ASSERT_EQ(detail.lines.size(), 1u);
        EXPECT_EQ(detail.lines[0].text, uses[1].estimateWithRange);
        // Shift+Tab goes back to the first row; past the last row Tab wraps round to the first button.
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
        wndProc(window, WM_KEYDOWN, VK_TAB, 1);
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
        EXPECT_EQ(mainWindowState.focus.row, 1u);
        for (int i = 0; i < 4; ++i)
            wndProc(window, WM_KEYDOWN, VK_TAB, 1);
        EXPECT_EQ(mainWindowState.focus.row, 0u);
        EXPECT_EQ(mainWindowState.focus.button, buttonScan);
        EXPECT_EQ(shownDetail().row, 1u) << "the default again";

        writeScanState({});
        mainWindowState.focus = {};
        drainMessages(WM_PAINT);
    }
}
