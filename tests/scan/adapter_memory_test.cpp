// Pairing the chosen inventory entry with DXGI's adapters and the display-class keys by PCI
// vendor and device IDs, with fixture lists in place of the platform's.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "scan/adapter_memory.h"

namespace {

// A power of two, so dividing a double by it only changes the exponent and the GB figures below
// stay exact. The 64-bit type matters as well: 24 * GiB is 25769803776, more than 32 bits hold.
constexpr uint64_t GiB = 1024ull * 1024 * 1024;

// An ID counts only when it starts with PCI and its second backslash-separated part holds both
// VEN_ and DEV_, each with exactly four hexadecimal digits. Case and field order do not matter.
// One missing or malformed field voids the pair, so a caller never gets a vendor without its
// device.
TEST(pciIdsOf, readsVendorAndDeviceOfPciIdsOnly) {
    struct row {
        const char* id;
        std::optional<pciIds> ids;
    } rows[] = {
        {R"(PCI\VEN_1002&DEV_73BF&SUBSYS_0E3A1002&REV_C1\6&1B5D6C4B&0&00000019)", pciIds{0x1002, 0x73bf}},
        {R"(PCI\VEN_10DE&DEV_2684)", pciIds{0x10de, 0x2684}},
        {R"(pci\ven_10de&dev_2684&subsys_16f110de)", pciIds{0x10de, 0x2684}}, // the registry's spelling
        {R"(Pci\Ven_8086&Dev_56a0&Subsys_10201458&Rev_08\4&abc&0&0008)", pciIds{0x8086, 0x56a0}},
        {R"(PCI\DEV_2684&VEN_10DE)", pciIds{0x10de, 0x2684}}, // fields in any order
        {R"(PCI\VEN_1414&DEV_008C)", pciIds{0x1414, 0x008c}},
        {"", std::nullopt},
        {R"(ROOT\BASICDISPLAY\0000)", std::nullopt},
        {R"(SWD\REMOTEDISPLAYENUM\RDPIDD_INDIRECTDISPLAY&SESSIONID_0002)", std::nullopt},
        {R"(VMBUS\{DA0A7802-E377-4AAC-8E77-0558EB1073F8}\{5620E0C7})", std::nullopt},
        {R"(HDAUDIO\FUNC_01&VEN_10DE&DEV_0093&SUBSYS_10DE1C52)", std::nullopt}, // not a PCI ID
        {R"(PCI\VEN_8086&CC_0300)", std::nullopt},                              // no device
        {R"(PCI\DEV_56A0)", std::nullopt},                                      // no vendor
        {R"(PCI\VEN_10DE&DEV_268)", std::nullopt},                              // three digits
        {R"(PCI\VEN_10DE&DEV_26845)", std::nullopt},                            // five digits
        {R"(PCI\VEN_10DG&DEV_2684)", std::nullopt},                             // not hexadecimal
        {R"(PCI\VEN_QCOM&DEV_0C36)", std::nullopt},
        {R"(PCI\\VEN_10DE&DEV_2684)", std::nullopt}, // the IDs must be in the device part
        {R"(PCI)", std::nullopt},
    };
    for (const row& r : rows) {
        // EXPECT_EQ does not stop the loop, so the trace is what ties a failure to its row.
        SCOPED_TRACE(r.id);
        EXPECT_EQ(pciIdsOf(r.id), r.ids);
    }
}

// The fixture lists the sources hand out, and how often each was asked.
std::vector<dxgiAdapterMemory> dxgiList;
// These live at namespace scope because the source lambdas capture nothing and so can reach only
// globals.
std::vector<displayClassMemory> registryList;
int dxgiAsked = 0, registryAsked = 0;

// Builds sources that answer from the given lists and count their calls. Only one fixture is live
// at a time: a second call replaces the lists and counts that earlier sources would read.
videoMemorySources fixtureSources(std::vector<dxgiAdapterMemory> dxgi,
                                  std::vector<displayClassMemory> registry) {
    // The parameters are the function's own copies, so moving from them leaves the const table
    // rows intact.
    dxgiList = std::move(dxgi);
    registryList = std::move(registry);
    // Starting from zero here makes the counts cover just the one call that receives these
    // sources.
    dxgiAsked = registryAsked = 0;
    // Each lambda returns a copy, so the list stays whole however often it is asked.
    return {[] {
                ++dxgiAsked;
                return dxgiList;
            },
            [] {
                ++registryAsked;
                return registryList;
            }};
}

// Pairing needs vendor and device to be equal and the memory to be nonzero. DXGI is tried first,
// and the registry is asked only when DXGI gave no usable match. Among several matches the
// smallest amount wins: 24 and 20 GiB under the same IDs give 20, so the result never overstates
// what a card has.
TEST(pairedVideoMemory, pairsByEqualIdsDxgiFirstThenTheRegistry) {
    const char* rx6800 = R"(PCI\VEN_1002&DEV_73BF&SUBSYS_0E3A1002&REV_C1\6&1B5D6C4B&0&00000019)";
    const char* rtx4090 = R"(PCI\VEN_10DE&DEV_2684&SUBSYS_16F110DE&REV_A1\4&2A3C1F0&0&0008)";
    const char* rtx3060 = R"(PCI\VEN_10DE&DEV_2504&SUBSYS_397D1462&REV_A1\4&1D7E2A0&0&0010)";
    const char* basicRender = R"(PCI\VEN_1414&DEV_008C)";
    struct row {
        const char* label;
        const char* pnpDeviceId;
        std::vector<dxgiAdapterMemory> dxgi;
        // Registry entries carry their IDs as text, which has to be parsed like the PNPDeviceID,
        // while DXGI entries carry them as numbers.
        std::vector<displayClassMemory> registry;
        std::optional<uint64_t> bytes;
        // Pins the order of the lookups: 0 when DXGI already matched or the PNPDeviceID holds no
        // PCI IDs to look for, 1 when DXGI had nothing usable.
        int registryAskedTimes;
    } rows[] = {
        {"the DXGI adapter with equal IDs", rx6800, {{0x1002, 0x73bf, 16 * GiB}}, {}, 16 * GiB, 0},
        {"lower-case IDs pair too",
         R"(pci\ven_1002&dev_73bf&subsys_0e3a1002)",
         {{0x1002, 0x73bf, 16 * GiB}},
         {},
         16 * GiB,
         0},
        {"two cards of one vendor: the device ID decides, not the list position",
         rtx3060,
         {{0x10de, 0x2684, 24 * GiB}, {0x10de, 0x2504, 12 * GiB}},
         {},
         12 * GiB,
         0},
        {"the same two the other way round",
         rtx4090,
         {{0x10de, 0x2684, 24 * GiB}, {0x10de, 0x2504, 12 * GiB}},
         {},
         24 * GiB,
         0},
        {"a vendor alone does not pair", rx6800, {{0x1002, 0x744c, 24 * GiB}}, {}, std::nullopt, 1},
        {"no PNPDeviceID: nothing is asked", "", {{0x1002, 0x73bf, 16 * GiB}}, {}, std::nullopt, 0},
        {"a basic display adapter without PCI IDs pairs with nothing",
         R"(ROOT\BASICDISPLAY\0000)",
         {{0x1414, 0x008c, 0}},
         {{"root\\basicdisplay", 1 * GiB}},
         std::nullopt,
         0},
        {"the Basic Render Driver's zero memory pairs with nothing",
         basicRender,
         {{0x1414, 0x008c, 0}},
         {},
         std::nullopt,
         1},
        {"Hyper-V video of vendor 1414 does not take the Basic Render Driver's entry",
         R"(PCI\VEN_1414&DEV_5353&SUBSYS_00000000&REV_00\3&267A616A&0&40)",
         {{0x1414, 0x008c, 0}},
         {},
         std::nullopt,
         1},
        {"without a DXGI match: the display-class key with equal IDs",
         R"(PCI\VEN_8086&DEV_56A0&SUBSYS_10201458&REV_08\6&2F3F6C4E&0&00080008)",
         {{0x1002, 0x73bf, 16 * GiB}},
         {{"pci\\ven_8086&dev_5690", 8 * GiB}, {"pci\\ven_8086&dev_56a0", 16 * GiB}},
         16 * GiB,
         1},
        {"a DXGI match makes the registry unasked",
         rx6800,
         {{0x1002, 0x73bf, 16 * GiB}},
         {{"pci\\ven_1002&dev_73bf", 8 * GiB}},
         16 * GiB,
         0},
        {"registry keys without device IDs or with zero memory pair with nothing",
         rx6800,
         {},
         {{"PCI\\VEN_1002&CC_0300", 8 * GiB}, {"pci\\ven_1002&dev_73bf", 0}, {"", 4 * GiB}},
         std::nullopt,
         1},
        {"identical cards that disagree: the smallest amount",
         rtx4090,
         {{0x10de, 0x2684, 24 * GiB}, {0x10de, 0x2684, 20 * GiB}},
         {},
         20 * GiB,
         0},
        {"an amount below the cap is taken as DXGI gives it",
         rx6800,
         {{0x1002, 0x73bf, 3 * GiB}},
         {},
         3 * GiB,
         0},
        {"nothing anywhere", rx6800, {}, {}, std::nullopt, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        // The fixture is built as an argument, so lists and counts are set before the lookup
        // starts.
        EXPECT_EQ(pairedVideoMemory(r.pnpDeviceId, fixtureSources(r.dxgi, r.registry)), r.bytes);
        EXPECT_EQ(registryAsked, r.registryAskedTimes);
    }
}

// Below 4293918720 bytes AdapterRAM is believed and no source is asked. From that value up it may
// stand for any larger card, so the paired amount replaces VRAMGB.
TEST(supplementCappedVideoMemory, onlyAnAdapterRamAtTheCapIsReplaced) {
    const char* rx6800 = R"(PCI\VEN_1002&DEV_73BF&SUBSYS_0E3A1002&REV_C1\6&1B5D6C4B&0&00000019)";
    struct row {
        const char* label;
        double adapterRAM;
        // VRAMGB as it stood before the call. 4293918720 bytes are 4095 MiB, and 4095 / 1024 =
        // 3.9990234375.
        double vramBefore;
        double vramAfter;
        bool asked;
    } rows[] = {
        {"4293918720, the saturated value", 4293918720.0, 3.9990234375, 16, true},
        {"4294967295, the other saturated value", 4294967295.0, 4294967295.0 / GiB, 16, true},
        {"one byte below the cap: as reported", 4293918719.0, 4293918719.0 / GiB, 4293918719.0 / GiB, false},
        {"2 GB: as reported", 2.0 * GiB, 2, 2, false},
        {"not reported", 0, 0, 0, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        psInfo::GPUInfo chosen;
        chosen.Name = "AMD Radeon RX 6800 XT";
        chosen.AdapterRAM = r.adapterRAM;
        chosen.PNPDeviceID = rx6800;
        HardwareResult result;
        result.VRAMGB = r.vramBefore;
        supplementCappedVideoMemory(result, chosen, fixtureSources({{0x1002, 0x73bf, 16 * GiB}}, {}));
        // Exact equality also shows that a value below the cap passes through unrounded:
        // 4293918719 bytes must not turn into 4 GB here.
        EXPECT_EQ(result.VRAMGB, r.vramAfter);
        EXPECT_EQ(dxgiAsked, r.asked ? 1 : 0);
    }

    // At the cap with nothing paired, the 4 GB the capped AdapterRAM counts as stays.
    psInfo::GPUInfo unpaired;
    unpaired.AdapterRAM = 4293918720.0;
    unpaired.PNPDeviceID = rx6800;
    HardwareResult result;
    result.VRAMGB = 4;
    // The only DXGI adapter is of vendor 10DE while the chosen card is 1002, so the lookup goes on
    // to the empty registry list and returns nothing.
    supplementCappedVideoMemory(result, unpaired, fixtureSources({{0x10de, 0x2684, 24 * GiB}}, {}));
    EXPECT_EQ(result.VRAMGB, 4);
    // Shows that VRAMGB stayed at 4 after both sources were tried, not because the lookup was
    // skipped.
    EXPECT_EQ(registryAsked, 1);

    // DXGI keeps 16 MiB of a 16 GB Radeon for the driver: still the 16 GB card.
    result.VRAMGB = 4;
    // The same GPU entry finds its match this time, since the list now holds 1002/73BF. 16368 MiB
    // is 15.984375 GB, which has to be rounded up to reach 16.
    supplementCappedVideoMemory(result, unpaired, fixtureSources({{0x1002, 0x73bf, 16368ull << 20}}, {}));
    EXPECT_EQ(result.VRAMGB, 16);
}

// Only a shortfall of less than 64 MiB is rounded up, and nothing is rounded down. 6141 MiB is 3
// short of 6144 and gives 6; 961 MiB is 63 short of 1024 and gives 1; 960 MiB is exactly 64 short
// and stays 0.9375. Sizes such as 512 or 1536 MiB are far from the next whole GB and keep their
// fraction.
TEST(installedVideoMemoryGB, lessThan64MiBBelowAWholeGBCountsAsThatGB) {
    // 1/1024 is exact in binary, so the products in the table are too, and the 960 MiB row sits
    // precisely on the limit.
    constexpr double MiB = 1.0 / 1024; // in GB
    const struct {
        const char* label;
        double measured, counted;
    } rows[] = {
        {"nvidia-smi of a 6 GB card", 6141 * MiB, 6},
        {"nvidia-smi of an 8 GB card", 8188 * MiB, 8},
        {"nvidia-smi of a 12 GB card", 12282 * MiB, 12},
        {"1 MiB below 12 GB", 12287 * MiB, 12},
        {"nvidia-smi of a 16 GB card", 16376 * MiB, 16},
        {"AdapterRAM at its cap", 4293918720.0 / GiB, 4},
        {"AdapterRAM of a 2 GB card", 2147479552.0 / GiB, 2},
        {"just under 64 MiB below", 961 * MiB, 1},
        {"exactly 64 MiB below", 960 * MiB, 960 * MiB},
        {"512 MiB", 536870912.0 / GiB, 0.5},
        {"128 MiB", 128 * MiB, 128 * MiB},
        {"1536 MiB", 1536 * MiB, 1.5},
        {"11264 MiB", 11264 * MiB, 11},
        {"a whole 8 GB", 8, 8},
        {"negative", -1024, -1024},
        {"zero", 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(installedVideoMemoryGB(r.measured), r.counted);
    }
}

} // namespace
