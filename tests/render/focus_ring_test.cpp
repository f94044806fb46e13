/*
 * Paints the whole window twice per case, with and without a keyboard focus, and compares the two
 * pictures pixel by pixel. The first test expects equal pictures while the focus is not marked as
 * shown by the keyboard, or sits on a disabled button. The second expects the differences to form
 * a cyan ring close around the button.
 */
#include <gtest/gtest.h>

#include <vector>

#include "render/buttons.h"
#include "render/panels.h"
#include "render_fixture.h"

namespace {

constexpr int32_t W = 1144;
constexpr int32_t H = 721;
constexpr colorRef cyan = rgb(8, 217, 255);
constexpr colorRef background = rgb(3, 7, 20);

// The scan state is in place just for this call. Pixels are stored row by row, so x, y is found at
// y * W + x, which the ring test relies on.
std::vector<colorRef> paintWith(const scanSetup& setup, keyboardFocusRecord focus) {
    scopedScanState state(setup);
    canvas picture(W, H);
    paintClient(picture.dc(), W, H, {0, focus});
    std::vector<colorRef> pixels;
    pixels.reserve(size_t(W) * H);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            pixels.push_back(picture.pixel(x, y));
    return pixels;
}

// Looks the button up in the layout for the same W and H the picture is painted with; an id that
// is not listed gives an empty rectangle.
pixelRect layoutOf(buttonID id) {
    for (const buttonRect& entry : buttonLayout(W, H))
        if (entry.id == id) return entry.place;
    return {};
}

} // namespace

TEST(focusRing, withoutTheKeyboardNoPixelChanges) {
    const scanSetup withReport = succeededCheck(evaluatedResult(true), 100);
    const scanSetup withoutReport{};
    for (const scanSetup* setup : {&withReport, &withoutReport}) {
        const std::vector<colorRef> plain = paintWith(*setup, {});
        for (buttonID id : {buttonScan, buttonSave, buttonClose}) {
            SCOPED_TRACE(id);
            EXPECT_TRUE(paintWith(*setup, {id, false}) == plain) << "a focus the keyboard has not shown";
        }
    }
    // A ring on a disabled button is not drawn either.
    EXPECT_TRUE(paintWith(withoutReport, {buttonSave, true}) == paintWith(withoutReport, {}));
}

TEST(focusRing, aCyanRingAroundTheFocusedButtonAndNothingElse) {
    const scanSetup withReport = succeededCheck(evaluatedResult(false), 100);
    const std::vector<colorRef> plain = paintWith(withReport, {});
    for (buttonID id : {buttonScan, buttonSave, buttonClose}) {
        SCOPED_TRACE(id);
        const pixelRect button = layoutOf(id);
        const std::vector<colorRef> ringed = paintWith(withReport, {id, true});
        // Counts the ring's pixels. For the scan button, 34 to 300 by 651 to 697, at least 2 *
        // (266 + 46) = 624 must change.
        int64_t changed = 0;
        for (int32_t y = 0; y < H; ++y) {
            for (int32_t x = 0; x < W; ++x) {
                const size_t at = size_t(y) * W + size_t(x);
                if (ringed[at] == plain[at]) continue;
                ++changed;
                // Close round the button, over the window's background only: never over the button.
                const bool nearButton = button.left - 6 <= x && x < button.right + 6 && button.top - 6 <= y &&
                                        y < button.bottom + 6;
                ASSERT_TRUE(nearButton) << "changed at " << x << ", " << y;
                ASSERT_EQ(colorText(plain[at]), colorText(background)) << x << ", " << y;
                ASSERT_EQ(colorText(ringed[at]), colorText(cyan)) << x << ", " << y;
            }
        }
        // The whole way round: at least the perimeter of the button.
        EXPECT_GE(changed, 2 * ((button.right - button.left) + (button.bottom - button.top))) << changed;
        // Samples 4 pixels outside the left and top edges, at the middle of each side: for the
        // scan button 30, 674 and 167, 647. The count alone would not show where the ring lies.
        const int32_t middle = (button.top + button.bottom) / 2;
        EXPECT_EQ(colorText(ringed[size_t(middle) * W + size_t(button.left - 4)]), colorText(cyan));
        EXPECT_EQ(colorText(ringed[size_t(button.top - 4) * W + size_t((button.left + button.right) / 2)]),
                  colorText(cyan));
    }
}
