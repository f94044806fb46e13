// What DXGI and the display-class keys report under Wine, with the registry values set by the
// test itself (Windows only).
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/video_memory.h"
#include "support/registry_value.h"

namespace {

constexpr uint64_t GiB = 1024ull * 1024 * 1024;

// Wine reads HKCU\Software\Wine\Direct3D when DXGI is first loaded into a process; nothing else
// in this program loads it. Under Xvfb there is exactly one adapter.
TEST(dxgiAdapterMemories, reportsTheAdapterWithItsIdsAndFullMemory) {
    pinnedRadeon16GiB pinned;
    ASSERT_TRUE(pinned.set());
    for (int round = 0; round < 2; ++round) { // dxgi.dll is loaded and released each time
        SCOPED_TRACE(round);
        const std::vector<dxgiAdapterMemory> adapters = dxgiAdapterMemories();
        ASSERT_EQ(adapters.size(), 1u);
        EXPECT_EQ(adapters[0].vendorId, 0x1002u);
        EXPECT_EQ(adapters[0].deviceId, 0x73bfu);
        EXPECT_EQ(adapters[0].dedicatedBytes, 16 * GiB);
    }
}

TEST(displayClassMemories, listsTheKeysThatHoldBothValues) {
    const std::wstring base = std::wstring(displayClassKey) + L"\\";
    scopedRegistryKey arc(HKEY_LOCAL_MACHINE, base + L"9990");
    scopedRegistryKey binary(HKEY_LOCAL_MACHINE, base + L"9991");
    scopedRegistryKey noMemory(HKEY_LOCAL_MACHINE, base + L"9992");
    scopedRegistryKey dwordMemory(HKEY_LOCAL_MACHINE, base + L"9993");
    ASSERT_TRUE(arc.fresh() && binary.fresh() && noMemory.fresh() && dwordMemory.fresh());
    ASSERT_TRUE(arc.set(L"MatchingDeviceId", registryValue::text(L"pci\\ven_8086&dev_56a0")));
    ASSERT_TRUE(arc.set(L"HardwareInformation.qwMemorySize", registryValue::qword(16 * GiB)));
    // Some drivers write the amount as eight bytes of REG_BINARY.
    ASSERT_TRUE(
        binary.set(L"MatchingDeviceId", registryValue::text(L"PCI\\VEN_10DE&DEV_2684&SUBSYS_16F110DE")));
    ASSERT_TRUE(binary.set(L"HardwareInformation.qwMemorySize", registryValue::qword(24 * GiB, REG_BINARY)));
    ASSERT_TRUE(noMemory.set(L"MatchingDeviceId", registryValue::text(L"pci\\ven_1002&dev_744c")));
    ASSERT_TRUE(dwordMemory.set(L"MatchingDeviceId", registryValue::text(L"pci\\ven_1002&dev_73df")));
    ASSERT_TRUE(dwordMemory.set(L"HardwareInformation.qwMemorySize", registryValue::dword(0x80000000)));

    const std::vector<displayClassMemory> keys = displayClassMemories();
    const auto memoryOf = [&](const std::string& id) -> int64_t {
        const auto found = std::find_if(
            keys.begin(), keys.end(), [&](const displayClassMemory& k) { return k.matchingDeviceId == id; });
        return found == keys.end() ? -1 : int64_t(found->memoryBytes);
    };
    EXPECT_EQ(memoryOf("pci\\ven_8086&dev_56a0"), int64_t(16 * GiB));
    EXPECT_EQ(memoryOf("PCI\\VEN_10DE&DEV_2684&SUBSYS_16F110DE"), int64_t(24 * GiB));
    EXPECT_EQ(memoryOf("pci\\ven_1002&dev_744c"), -1);
    EXPECT_EQ(memoryOf("pci\\ven_1002&dev_73df"), -1);
}

} // namespace
