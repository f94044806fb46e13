#include "render_fixture.h"

#include <intrin.h>

#include "check/scan_state.h"
#include "evaluation/cards.h"
#include "evaluation/evaluate.h"
#include "render/buttons.h"
#include "render/fonts.h"
#include "text/catalogue.h"

namespace {

// The fonts live for the whole test run, as they live for the whole run of the program.
class fontEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { createFonts(); }
    void TearDown() override { deleteFonts(); }
};
[[maybe_unused]] ::testing::Environment* const fontsForAllTests =
    ::testing::AddGlobalTestEnvironment(new fontEnvironment);

} // namespace

canvas::canvas(int32_t width, int32_t height)
    : width_(width), height_(height), dib_(width, height), dc_(dib_.dc), bitmap_(dib_.bitmap),
      bits_(dib_.bits) {}

colorRef canvas::pixel(int32_t x, int32_t y) const {
    GdiFlush();
    uint32_t value = bits_[size_t(y) * size_t(width_) + size_t(x)]; // 0x00RRGGBB
    return rgb(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
}

void canvas::clear(colorRef colour) {
    GdiFlush();
    uint32_t value = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    std::fill(bits_, bits_ + size_t(width_) * size_t(height_), value);
}

bool canvas::untouchedOutside(int32_t left, int32_t top, int32_t right, int32_t bottom,
                              colorRef colour) const {
    for (int32_t y = 0; y < height_; ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            bool inside = x >= left && x < right && y >= top && y < bottom;
            if (!inside && pixel(x, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

int64_t canvas::changedInside(int32_t left, int32_t top, int32_t right, int32_t bottom,
                              colorRef colour) const {
    int64_t changed = 0;
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            changed += pixel(x, y) != colour;
        }
    }
    return changed;
}

std::string colorText(colorRef colour) {
    return "rgb(" + std::to_string(colour & 0xFF) + ", " + std::to_string((colour >> 8) & 0xFF) + ", " +
           std::to_string((colour >> 16) & 0xFF) + ")";
}

SIZE windowClientSize() {
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE, 0);
    return {1160 - (frame.right - frame.left), 760 - (frame.bottom - frame.top)};
}

scopedScanState::scopedScanState(const scanSetup& setup) : saved_(readScanSetup()), language_(germanUI) {
    writeScanState(setup);
}

scopedScanState::~scopedScanState() {
    writeScanState(saved_);
}

std::shared_ptr<const HardwareResult> evaluatedResult(bool strong) {
    auto result = std::make_shared<HardwareResult>();
    HardwareResult& r = *result;
    r.Architecture = "64-bit";
    if (strong) {
        r.OSName = "Microsoft Windows 11 Pro";
        r.OSVersion = "10.0.22631";
        r.CPUName = "AMD Ryzen 9 7950X 16-Core Processor";
        r.Cores = 16;
        r.Threads = 32;
        r.RAMGB = 63.7;
        r.FreeRAMGB = 41.2;
        r.GPUName = "NVIDIA GeForce RTX 4080";
        r.GPUVendor = "NVIDIA";
        r.GPUDriver = "551.86";
        r.VRAMGB = 16;
        r.CUDA = true;
        r.DirectX12 = true;
        r.DirectML = true;
        r.SSE42 = r.AVX = r.AVX2 = true;
        r.FreeDiskGB = 812.4;
        r.CPUGOps = 9.81;
        r.CPUVectorGFLOPS = 1450;
        r.GPUComputeGFLOPS = 42000;
        r.MemoryGBps = 21.7;
        r.DiskWriteMBps = 2650;
        r.DiskReadMBps = 3410;
    } else {
        // The README's example: a 2018 mid-range laptop. Its figures rest on published ones.
        // Core i5-8250U: 4 cores, 8 threads, 1.6 GHz base, 3.4 GHz turbo, 15 W; Skylake cores
        // with two 256-bit FMA units, 32 single-precision FLOP per cycle and core, so a peak of
        // 4 x 32 x 1.6 = 205 GFLOPS at base clock and 435 at full turbo. Under a sustained
        // all-core AVX2 load a 15 W part settles near 2 GHz or below, so 140 GFLOPS measured is
        // about two thirds of its sustainable peak, plausible for a thin laptop.
        // Memory: 16 GB DDR4-2400, 0.1 GB of it taken by the UHD 620 (which has no memory of its
        // own, hence 0 GB of video memory); 19.2 GB/s per channel in theory, and one thread's
        // copy reaching 7.9 GB/s is typical of such a laptop.
        // Disk: a SATA M.2 SSD as those laptops shipped with, whose interface caps reads near
        // 550 MB/s: 520 read, 410 write on a partly filled drive with 35 GB free.
        r.OSName = "Microsoft Windows 10 Home";
        r.OSVersion = "10.0.19045";
        r.CPUName = "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz";
        r.Cores = 4;
        r.Threads = 8;
        r.RAMGB = 15.9;
        r.FreeRAMGB = 6.1;
        r.GPUName = "Intel(R) UHD Graphics 620";
        r.GPUVendor = "Intel";
        r.GPUDriver = "31.0.101.2111";
        r.VRAMGB = 0;
        r.DirectX12 = true;
        r.SSE42 = r.AVX = r.AVX2 = true;
        r.FreeDiskGB = 35.2;
        r.CPUGOps = 2.41;
        r.CPUVectorGFLOPS = 140;
        r.MemoryGBps = 7.9;
        r.DiskWriteMBps = 410;
        r.DiskReadMBps = 520;
    }
    evaluateResult(r);
    r.Cards = resultCards(r);
    return result;
}

int64_t gdiObjectCount() {
    DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (reported != 0) {
        return reported;
    }
    // PEB.GdiSharedHandleTable (offset 0xF8 in the x64 PEB): 0x10000 entries of 24 bytes each;
    // byte 14 of an entry is the object type, 0 for a free entry.
    // GS:0x60 holds the PEB's address; GCC 12 takes the segment-relative read for an access
    // to address 0x60 and warns about array bounds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    auto* peb = reinterpret_cast<const unsigned char*>(__readgsqword(0x60));
#pragma GCC diagnostic pop
    auto* table = *reinterpret_cast<const unsigned char* const*>(peb + 0xF8);
    if (table == nullptr) {
        return -1;
    }
    int64_t count = 0;
    for (size_t i = 0; i < 0x10000; ++i) {
        count += table[i * 24 + 14] != 0;
    }
    return count;
}
