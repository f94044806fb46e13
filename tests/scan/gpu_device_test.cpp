// The graphics card test for real: the product itself as the child, on the Wine prefix's
// Direct3D 12 (vkd3d on Mesa's software Vulkan driver) with the pinned adapter. Run twice by
// CTest: as it is, and with VK_ICD_FILENAMES pointing nowhere (gpuDeviceWithoutVulkan.*), which
// the child's Unix side inherits from this process's Unix environment.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>

#include <filesystem>
#include <optional>
#include <string>

#include "check/pipeline.h"
#include "check/pipeline_support.h"
#include "platform/environment.h"
#include "scan/gpu_test.h"
#include "support/query_fixture.h"
#include "support/registry_value.h"
#include "support/test_files.h"

namespace {

const pciIds pinned{TONVELO_WINE_PINNED_PCI_VENDOR_ID, TONVELO_WINE_PINNED_PCI_DEVICE_ID};

// Processes of this name whose parent is this process.
int childrenNamed(const wchar_t* name) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == GetCurrentProcessId() && _wcsicmp(entry.szExeFile, name) == 0)
            ++count;
    CloseHandle(snapshot);
    return count;
}

TEST(gpuDevice, createdOnThePinnedAdapterWithEveryValueRight) {
    pinnedRadeon16GiB adapter;
    const gpuTestOutcome o = runGraphicsCardTest(TONVELO_PRODUCT, pinned);
    // vkd3d offers 11_0 only: 12_0 is refused, and so reported as unsupported.
    EXPECT_EQ(o.FeatureLevel, "11_0");
    EXPECT_EQ(o.ShaderModel, "5_1");
    // An empty error means the child read back every value and found it right.
    EXPECT_EQ(o.Error, "");
    EXPECT_GT(o.GFLOPS, 0);
    EXPECT_FALSE(o.DirectMLDevice) << "no DirectML.dll in this prefix";
    EXPECT_EQ(o.DirectMLError, "DirectML.dll could not be loaded from the system folder");
}

TEST(gpuDevice, anotherAdapterIsNotTaken) {
    pinnedRadeon16GiB adapter;
    const gpuTestOutcome o = runGraphicsCardTest(TONVELO_PRODUCT, pciIds{0x10de, 0x2684});
    EXPECT_EQ(o.Error, "no usable Direct3D 12 device: no DXGI hardware adapter with the IDs 10de:2684");
    EXPECT_EQ(o.FeatureLevel, "");
    EXPECT_EQ(o.GFLOPS, 0);
}

class gpuDeviceChild : public queryTest {};

// A child that never answers is ended at the limit and leaves no process behind.
TEST_F(gpuDeviceChild, aHangingChildIsEndedAndLeavesNoProcess) {
    standinAnswers("", "", 0);
    setEnvironment("FAKE_TOOL_HANG", "powershell.exe");
    const gpuTestOutcome o = runGraphicsCardTest(standinPath("powershell.exe"), pinned, 3000);
    EXPECT_EQ(o.Error, "GPU test failed: no answer within 3 s; the test was ended");
    EXPECT_EQ(childrenNamed(L"powershell.exe"), 0);
}

// ---- DirectML: the whole check, its graphics card test the product's own child ----

// A DirectML.dll in the prefix's System32 for as long as this lives, and none there afterwards.
class directMLInSystem32 {
  public:
    explicit directMLInSystem32(const std::string& library) {
        wchar_t folder[MAX_PATH];
        const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
        target_ = std::filesystem::path(std::wstring(folder, n)) / "DirectML.dll";
        if (std::filesystem::exists(target_)) {
            ADD_FAILURE() << "the prefix already has " << utf8Path(target_);
            target_.clear();
            return;
        }
        std::filesystem::copy_file(fsPath(library), target_);
    }
    ~directMLInSystem32() {
        std::error_code ignored;
        if (!target_.empty()) std::filesystem::remove(target_, ignored);
    }
    directMLInSystem32(const directMLInSystem32&) = delete;
    directMLInSystem32& operator=(const directMLInSystem32&) = delete;

  private:
    std::filesystem::path target_;
};

class gpuDeviceCheck : public queryTest {
  protected:
    // The inventory names the pinned adapter by its PCI IDs, so the check tests that one.
    gpuDeviceCheck() {
        std::string document = windows11Document;
        const std::string_view bare = R"(PCI\\VEN_1002")";
        document.replace(document.find(bare), bare.size(),
                         R"(PCI\\VEN_1002&DEV_73BF&SUBSYS_0E3A1002&REV_C1")");
        putStandinsFirstOnPath();
        standinAnswers(document, "", 0);
    }

    // The check with fast stand-ins for the three short tests and the product's own child for
    // the graphics card; the child's outcome is kept for what the record does not hold.
    std::shared_ptr<const HardwareResult> check() {
        scanSteps steps = fastSteps();
        steps.gpu = [](const std::optional<pciIds>& ids) {
            return childOutcome = runGraphicsCardTest(TONVELO_PRODUCT, ids);
        };
        childOutcome = {};
        const scanOutcome outcome = runFullScan(steps);
        EXPECT_EQ(outcome.error, "");
        return outcome.result;
    }

    pinnedRadeon16GiB adapter;
    static inline gpuTestOutcome childOutcome;
};

// A DirectML.dll that cannot make a device on the card (or is no DirectML at all) is no DirectML:
// the library file is there, the device test ran, and the reason says what DirectML did.
TEST_F(gpuDeviceCheck, aDirectMLThatCreatesNoDeviceIsNoDirectML) {
    struct row {
        const char* name;
        const char* library;
        const char* reason;
    };
    for (const row& c :
         {row{"DMLCreateDevice fails", TONVELO_FAKE_DIRECTML_FAILING, "DMLCreateDevice failed (0x887A0004)"},
          row{"no DMLCreateDevice", TONVELO_FAKE_DIRECTML_NO_ENTRY, "DirectML.dll has no DMLCreateDevice"}}) {
        SCOPED_TRACE(c.name);
        directMLInSystem32 library(c.library);

        const std::shared_ptr<const HardwareResult> r = check();

        ASSERT_NE(r, nullptr);
        EXPECT_FALSE(r->DirectML);
        EXPECT_FALSE(r->DirectMLDevice);
        EXPECT_EQ(childOutcome.DirectMLError, c.reason);
        // DirectML's failure ends nothing else: the device and its figure stand.
        EXPECT_EQ(r->GPUTestError, "");
        EXPECT_EQ(r->D3D12FeatureLevel, "11_0");
        EXPECT_GT(r->GPUComputeGFLOPS, 0);
    }
}

// Microsoft's own DirectML.dll (the redistributable inside the npm package onnxruntime-node), or
// the reason the test cannot have it.
std::filesystem::path redistributableOrSkip(std::string& skipReason) {
    const std::filesystem::path cache = fsPath(TONVELO_DIRECTML_CACHE);
    const std::filesystem::path library = cache / "DirectML.dll";
    if (std::filesystem::exists(library)) return library;
    const std::filesystem::path failure = cache / "failure.txt";
    skipReason = "Microsoft's DirectML.dll is not in " + utf8Path(cache) + ": " +
                 (std::filesystem::exists(failure) ? readBytes(failure)
                                                   : "the CTest entry directml_redistributable fetches it");
    return {};
}

// On Debian 12's own lavapipe (Mesa 22.3, no descriptor indexing) Wine's vkd3d drops DirectML's
// descriptor tables: every call succeeds and the results are wrong. DirectML then does not count,
// and the record says why.
TEST_F(gpuDeviceCheck, onADriverThatComputesWronglyDirectMLDoesNotCount) {
    if (environmentValue("TONVELO_MESA25") == "1") GTEST_SKIP() << "for the system's lavapipe";
    std::string skipReason;
    const std::filesystem::path library = redistributableOrSkip(skipReason);
    if (library.empty()) GTEST_SKIP() << skipReason;
    directMLInSystem32 inSystem32(utf8Path(library));

    const std::shared_ptr<const HardwareResult> r = check();

    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->DirectMLDevice);
    EXPECT_FALSE(r->DirectMLVerified);
    EXPECT_TRUE(r->DirectMLWrongResults);
    EXPECT_FALSE(r->DirectML);
    EXPECT_EQ(
        r->DirectMLError.rfind("wrong results in single precision: matrix multiply: row 0, column 0 is ", 0),
        0u)
        << r->DirectMLError;
    EXPECT_EQ(r->DirectMLGemmGFLOPS, 0);
    EXPECT_EQ(r->DirectMLConvGFLOPS, 0);
    EXPECT_GT(r->DirectMLSetupMs, 0);
    // The compute shader reaches its buffer through a root view and stays right.
    EXPECT_EQ(r->GPUTestError, "");
    EXPECT_GT(r->GPUComputeGFLOPS, 0);
    ASSERT_EQ(r->Cards.size(), 6u);
    EXPECT_EQ(r->Cards[5].Detail, "DirectML gives wrong results");
    EXPECT_NE(std::find(r->Recommendations.begin(), r->Recommendations.end(),
                        "DirectML returned wrong results on this graphics card. Update the graphics driver."),
              r->Recommendations.end());
}

// On Mesa 25's lavapipe (the CTest entry gpu_device_tests_mesa25 points VK_ICD_FILENAMES at it)
// DirectML's matrix multiply and convolution compute right in single and half precision.
TEST_F(gpuDeviceCheck, onADriverThatComputesRightDirectMLCountsWithItsFigures) {
    if (environmentValue("TONVELO_MESA25") != "1")
        GTEST_SKIP() << "run by the CTest entry gpu_device_tests_mesa25";
    const std::filesystem::path lavapipe = fsPath(TONVELO_MESA_LAVAPIPE_CACHE);
    if (!std::filesystem::exists(lavapipe / "lvp_icd.json"))
        GTEST_SKIP() << "Mesa 25's lavapipe is not in " << utf8Path(lavapipe) << ": "
                     << (std::filesystem::exists(lavapipe / "failure.txt")
                             ? readBytes(lavapipe / "failure.txt")
                             : "the CTest entry mesa_lavapipe fetches it");
    std::string skipReason;
    const std::filesystem::path library = redistributableOrSkip(skipReason);
    if (library.empty()) GTEST_SKIP() << skipReason;
    directMLInSystem32 inSystem32(utf8Path(library));
    // The first run on a CPU driver builds every pipeline (about 7 s here, twice that on a busy
    // machine); one run beforehand fills Mesa's shader cache, as a PC's driver cache is warm.
    runGraphicsCardTest(TONVELO_PRODUCT, pinned);

    const std::shared_ptr<const HardwareResult> r = check();

    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->DirectMLError, "");
    EXPECT_EQ(childOutcome.DirectMLHalfError, "");
    EXPECT_TRUE(r->DirectMLDevice);
    EXPECT_TRUE(r->DirectMLVerified);
    EXPECT_FALSE(r->DirectMLWrongResults);
    EXPECT_TRUE(r->DirectML);
    EXPECT_GT(r->DirectMLGemmGFLOPS, 0);
    EXPECT_GT(r->DirectMLConvGFLOPS, 0);
    EXPECT_GT(r->DirectMLHalfGemmGFLOPS, 0);
    EXPECT_GT(r->DirectMLHalfConvGFLOPS, 0);
    EXPECT_GT(r->DirectMLSetupMs, 0);
    EXPECT_EQ(r->GPUTestError, "");
    std::printf("DirectML on Mesa 25: GEMM %.2f, convolution %.2f, half %.2f / %.2f GFLOPS; setup %.0f ms\n",
                r->DirectMLGemmGFLOPS, r->DirectMLConvGFLOPS, r->DirectMLHalfGemmGFLOPS,
                r->DirectMLHalfConvGFLOPS, r->DirectMLSetupMs);
}

TEST(gpuDeviceWithoutVulkan, noDeviceAndTheReason) {
    // Wine keeps VK_ICD_FILENAMES from the Windows environment (the child's Unix side still gets
    // it), so the CTest entry says so in a variable of its own.
    if (environmentValue("TONVELO_WITHOUT_VULKAN") != "1")
        GTEST_SKIP() << "run by the CTest entry gpu_device_tests_without_vulkan";
    pinnedRadeon16GiB adapter;
    const gpuTestOutcome o = runGraphicsCardTest(TONVELO_PRODUCT, pinned);
    EXPECT_EQ(o.Error,
              "no usable Direct3D 12 device: D3D12CreateDevice at feature level 11_0 failed (0x80004005)");
    EXPECT_EQ(o.FeatureLevel, "");
    EXPECT_FALSE(o.DirectMLDevice);
    EXPECT_EQ(o.GFLOPS, 0);
}

} // namespace
