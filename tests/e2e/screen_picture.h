// What the window shows, read back from the screen, and what it should show, painted by the
// product's own drawing code in this process from a chosen scan state.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "render/panels.h"
#include "scan/hardware_result.h"
#include "scan/powershell_query.h"

struct picture {
    int32_t W = 0;
    int32_t H = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top row first

    uint32_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(W) + size_t(x)]; }
};

inline constexpr uint32_t pixelRgb(uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

// The client area of another process's window (GetDC + BitBlt; PrintWindow gives black here).
picture captureClient(HWND window);

// The scan state a picture is painted from.
struct shownState {
    bool scanning = false;
    int64_t progress = 0;
    std::string stage;
    std::string errorText;
    std::string report;
    std::shared_ptr<const HardwareResult> result;
    checkFailure failure = failureNone;
};

// The keyboard focus and its ring in the pictures painted below; none unless a test sets it.
extern keyboardFocusRecord expectedFocus;

// paintClient into a W x H bitmap with this process's scan state set to state, nothing hovered.
picture paintExpected(const shownState& state, int32_t W, int32_t H);
// The same for a window whose picture is scaled (paintScaled): a W x H bitmap (the client area)
// holding the picture of scale's layout at its factor.
picture paintExpectedScaled(const shownState& state, const pictureScale& scale, int32_t W, int32_t H);

// Pixels that differ inside area, leaving out the pixels inside any of the holes.
int64_t differingPixels(const picture& a, const picture& b, const RECT& area,
                        const std::vector<RECT>& holes = {});

// Writes a 24-bit BMP, for looking at a failed comparison.
void saveBitmap(const picture& image, const std::filesystem::path& path);

// The regions of the window, from its fixed layout.
RECT wholeClient(const picture& image);
RECT cardsRegion(const picture& image);
RECT progressRegion(const picture& image);
RECT summaryRegion(const picture& image);
RECT buttonsRegion(const picture& image);
RECT logoRegion();
// Centres of the three buttons.
POINT scanButtonCentre(const picture& image);
POINT saveButtonCentre(const picture& image);
POINT closeButtonCentre(const picture& image);
// The detail line of card i (0 to 5).
RECT cardDetailRect(const picture& image, int i);
