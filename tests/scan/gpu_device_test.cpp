// The graphics card test for real: the product itself as the child, on the Wine prefix's
// Direct3D 12 (vkd3d on Mesa's software Vulkan driver) with the pinned adapter. Run twice by
// CTest: as it is, and with VK_ICD_FILENAMES pointing nowhere (gpuDeviceWithoutVulkan.*), which
// the child's Unix side inherits from this process's Unix environment.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include "platform/environment.h"
#include "scan/gpu_test.h"
#include "support/query_fixture.h"
#include "support/registry_value.h"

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

TEST(gpuDeviceWithoutVulkan, noDeviceAndTheReason) {
    if (std::getenv("VK_ICD_FILENAMES") == nullptr)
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
