/*
 * Turns a window's screen content and a freshly painted expectation into pictures of the same
 * pixel format, so that they can be compared pixel by pixel. The painting functions first write
 * the chosen state into the process-wide scan state, which stays set afterwards, and then draw
 * into an off-screen canvas. The remaining functions give rectangles and click points in client
 * coordinates, some tied to the right or bottom edge.
 */
#include "screen_picture.h"

#include <algorithm>
#include <fstream>

#include "check/scan_state.h"
#include "render/buttons.h"
#include "render/panels.h"
#include "support/dib_canvas.h"
#include "support/scan_state_setup.h"

namespace {

// The canvas's pixels as a picture.
picture take(const dibCanvas& canvas, int32_t W, int32_t H) {
    // GDI may batch drawing calls, so they must be flushed before the bitmap's memory is read
    // directly.
    GdiFlush();
    picture image{W, H, std::vector<uint32_t>(size_t(W) * size_t(H))};
    // The mask drops the unused top byte, which could otherwise make equal colours differ.
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = canvas.bits[i] & 0xFFFFFF;
    return image;
}

} // namespace

picture captureClient(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    dibCanvas canvas(client.right, client.bottom);
    HDC screen = GetDC(window);
    BitBlt(canvas.dc, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    ReleaseDC(window, screen);
    return take(canvas, client.right, client.bottom);
}

keyboardFocusRecord expectedFocus;

namespace {

void showState(const shownState& state) {
    // The values are positional and their order differs from shownState's: the result comes before
    // the error text.
    writeScanState({state.scanning, state.progress, state.stage, state.result, state.errorText, state.report,
                    state.failure});
}

} // namespace

picture paintExpected(const shownState& state, int32_t W, int32_t H) {
    showState(state);
    dibCanvas canvas(W, H);
    paintClient(canvas.dc, W, H, {0, expectedFocus});
    return take(canvas, W, H);
}

picture paintExpectedScaled(const shownState& state, const pictureScale& scale, int32_t W, int32_t H) {
    showState(state);
    dibCanvas canvas(W, H);
    paintScaled(canvas.dc, scale, {0, expectedFocus});
    return take(canvas, W, H);
}

int64_t differingPixels(const picture& a, const picture& b, const RECT& area,
                        const std::vector<RECT>& holes) {
    // Pictures of different size give one more than a's pixel count, for example 5001 for 100 x
    // 50, so a mismatch is never 0.
    if (a.W != b.W || a.H != b.H) return int64_t(a.W) * a.H + 1;
    int64_t count = 0;
    // The area is clipped to the picture; right and bottom edges are exclusive, for holes too.
    for (int32_t y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, a.H); ++y) {
        for (int32_t x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, a.W); ++x) {
            bool inHole = false;
            for (const RECT& hole : holes)
                inHole = inHole || (hole.left <= x && x < hole.right && hole.top <= y && y < hole.bottom);
            if (!inHole && a.at(x, y) != b.at(x, y)) ++count;
        }
    }
    return count;
}

void saveBitmap(const picture& image, const std::filesystem::path& path) {
    // BMP rows are padded to a multiple of 4 bytes: width 5 needs 15 and takes 16, width 4 takes
    // exactly 12.
    const uint32_t rowBytes = (uint32_t(image.W) * 3 + 3) & ~3u;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = image.W;
    // A negative height marks the rows as stored top first, matching the order of the picture and
    // of the loop below.
    info.biHeight = -image.H;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + rowBytes * uint32_t(image.H);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    std::vector<char> row(rowBytes, 0);
    for (int32_t y = 0; y < image.H; ++y) {
        for (int32_t x = 0; x < image.W; ++x) {
            const uint32_t p = image.at(x, y);
            // A 24-bit BMP stores blue, green, red; the padding bytes keep their initial zero.
            row[size_t(x) * 3] = char(p & 0xFF);
            row[size_t(x) * 3 + 1] = char((p >> 8) & 0xFF);
            row[size_t(x) * 3 + 2] = char((p >> 16) & 0xFF);
        }
        out.write(row.data(), row.size());
    }
}

RECT wholeClient(const picture& image) {
    return {0, 0, image.W, image.H};
}
RECT cardsRegion(const picture& image) {
    return {34, 126, image.W - 34, 364};
}
RECT progressRegion(const picture& image) {
    return {34, 366, image.W - 34, 438};
}
RECT summaryRegion(const picture& image) {
    return {34, 452, image.W - 34, image.H - 90};
}
RECT buttonsRegion(const picture& image) {
    return {34, image.H - 70, image.W - 34, image.H - 24};
}
RECT logoRegion() {
    return {26, 18, 92, 84};
}

POINT scanButtonCentre(const picture& image) {
    // The y value is the middle of buttonsRegion, halfway between H - 70 and H - 24.
    return {(34 + 300) / 2, image.H - 47};
}
POINT saveButtonCentre(const picture& image) {
    return {(314 + 530) / 2, image.H - 47};
}
POINT closeButtonCentre(const picture& image) {
    return {image.W - 104, image.H - 47};
}

RECT cardDetailRect(const picture& image, int i) {
    // The 96 is two margins of 34 plus two gaps of 14. At width 996 a card is 300 wide, so card 4
    // (second row, middle) starts at 348, 252 and its detail rectangle is 378, 319 to 633, 354.
    const int32_t c = (image.W - 96) / 3;
    const int32_t left = 34 + (i % 3) * (c + 14);
    const int32_t top = 126 + (i / 3) * 126;
    return {left + 30, top + 67, left + c - 15, top + 112 - 10};
}
