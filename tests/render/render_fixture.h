// Shared helpers of the drawing tests: an off-screen 32-bit canvas to paint into and read
// back, a scoped scan state, and the count of this process's GDI objects.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "scan/hardware_result.h"
#include "support/dib_canvas.h"
#include "support/language_scope.h"
#include "support/scan_state_setup.h"
#include "view/color.h"

// A top-down 32-bit DIB section selected into a memory DC.
class canvas {
  public:
    canvas(int32_t width, int32_t height);
    canvas(const canvas&) = delete;
    canvas& operator=(const canvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    colorRef pixel(int32_t x, int32_t y) const;
    void clear(colorRef colour);
    // True when no pixel outside the rectangle differs from colour.
    bool untouchedOutside(int32_t left, int32_t top, int32_t right, int32_t bottom, colorRef colour) const;
    // Number of pixels inside the rectangle that differ from colour.
    int64_t changedInside(int32_t left, int32_t top, int32_t right, int32_t bottom, colorRef colour) const;

  private:
    int32_t width_;
    int32_t height_;
    dibCanvas dib_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// "rgb(r, g, b)", so that a failed comparison names the colours.
std::string colorText(colorRef colour);

// The client size of the program's window (outer 1160 x 760, caption, system menu and minimise
// box) as this system computes it.
SIZE windowClientSize();

// What a test puts into scanState; everything else takes its start value.
// The state of each phase of a check.
inline scanSetup runningCheck(int64_t progress, std::string stage) {
    scanSetup setup;
    setup.scanning = true;
    setup.progress = progress;
    setup.stage = std::move(stage);
    return setup;
}
inline scanSetup succeededCheck(std::shared_ptr<const HardwareResult> result, int64_t progress) {
    scanSetup setup;
    setup.progress = progress;
    setup.result = std::move(result);
    setup.report = "report";
    return setup;
}
inline scanSetup failedCheck(std::string errorText, checkFailure failure = failurePowerShell) {
    scanSetup setup;
    setup.progress = 100;
    setup.errorText = std::move(errorText);
    setup.failure = failure;
    return setup;
}

// Writes the setup into scanState under the write lock, and puts the previous state, the hover
// button and the language back at the end of the scope.
class scopedScanState {
  public:
    explicit scopedScanState(const scanSetup& setup);
    ~scopedScanState();
    scopedScanState(const scopedScanState&) = delete;
    scopedScanState& operator=(const scopedScanState&) = delete;

  private:
    scanSetup saved_;
    languageScope language_; // the language a test sets is undone too
};

// A successful check's record with its evaluation and cards, built from plausible hardware.
// strong = a current gaming PC; otherwise a small office PC.
std::shared_ptr<const HardwareResult> evaluatedResult(bool strong);

// GDI objects this process holds. GetGuiResources is a stub under Wine (it returns 0), so
// there the count comes from Wine's GDI handle table, which the PEB points to as on Windows
// and in which Wine clears an entry's type when its object is deleted.
int64_t gdiObjectCount();
