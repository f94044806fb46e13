// A check whose chosen adapter reports AdapterRAM at its 32-bit cap: the video memory comes
// from nvidia-smi where it answers with memory, else from the adapter DXGI pairs by IDs.
#include <gtest/gtest.h>

#include "check/pipeline.h"
#include "pipeline_support.h"
#include "platform/environment.h"
#include "scan/inventory_document.h"
#include "support/query_fixture.h"

namespace {

// 64 bits wide, because the sizes built from it do not fit in 32: 24 * GiB is 25769803776.
constexpr uint64_t GiB = 1024ull * 1024 * 1024;

// At file scope so that the plain function below can reach it. check() fills it before each run,
// and cappedInventory hands it over in place of a PowerShell query.
psInfo cappedDocument;
powerShellOutcome cappedInventory() {
    return {true, cappedDocument, ""};
}

// Counts the DXGI queries of one run; check() sets it back to 0. The list holds an NVIDIA and an
// AMD card but no Intel one, which the last test relies on.
int dxgiAsked = 0;
std::vector<dxgiAdapterMemory> twoCards() {
    ++dxgiAsked;
    return {{0x10de, 0x2684, 24 * GiB}, {0x1002, 0x73bf, 16 * GiB}};
}
// No registry of display classes to fall back on, so a corrected size can come only from
// nvidia-smi or DXGI.
std::vector<displayClassMemory> noKeys() {
    return {};
}

class cappedMemoryTest : public queryTest {
  protected:
    cappedMemoryTest() {
        setEnvironment("PATH", standinDirectory()); // the stand-in nvidia-smi.exe
        // Points at a scratch folder, so that an nvidia-smi installed on the test machine is not
        // found there.
        setEnvironment("ProgramFiles", utf8Path(scratchFolder("Program Files")));
    }

    // Runs a whole check on a machine with integrated graphics and the given card. The card
    // reports 4293918720 bytes, 1 MiB short of 4 GiB, which is the capped value the tests want
    // corrected.
    const HardwareResult check(const std::string& gpuName, const std::string& pnpDeviceId) {
        cappedDocument = {};
        cappedDocument.OS.Caption = "Microsoft Windows 11 Pro";
        cappedDocument.OS.OSArchitecture = "64-bit";
        // In KiB, unlike the disk's free space below, which is in bytes: 64 * 1024 * 1024 KiB are
        // 64 GiB.
        cappedDocument.OS.TotalVisibleMemorySize = 64.0 * 1024 * 1024;
        cappedDocument.CPU.Name = "AMD Ryzen 9 7950X 16-Core Processor";
        cappedDocument.CPU.Threads = 32;
        // Integrated graphics first, as Windows often lists them; the card outscores them.
        cappedDocument.GPUs = {{"Intel(R) UHD Graphics 770", 134217728.0, "31.0.101.4502", "",
                                R"(PCI\VEN_8086&DEV_4680&SUBSYS_7D981462&REV_0C\3&11583659&0&10)", "OK"},
                               {gpuName, 4293918720.0, "32.0.15.5585", "", pnpDeviceId, "OK"}};
        cappedDocument.Disk.FreeSpace = 500.0 * GiB;
        scanSteps steps = fastSteps();
        steps.collect = cappedInventory;
        steps.videoMemory = {twoCards, noKeys};
        dxgiAsked = 0;
        const scanOutcome outcome = runFullScan(steps);
        EXPECT_NE(outcome.result, nullptr) << outcome.error;
        // A failed run has already been recorded above; the empty record lets the caller's
        // comparisons fail without reading through a null pointer.
        return outcome.result ? *outcome.result : HardwareResult{};
    }

    void nvidiaSmiAnswers(const std::string& out, int exitStatus = 0) {
        setEnvironment("FAKE_TOOL_STDOUT_FILE", scratchFile("answer.txt", out));
        setEnvironment("FAKE_TOOL_EXIT", std::to_string(exitStatus));
    }
};

const char* const rtx4090 = R"(PCI\VEN_10DE&DEV_2684&SUBSYS_16F110DE&REV_A1\4&2A3C1F0&0&0008)";

// VEN_1002 and DEV_73BF match the second DXGI entry, so 16 GB replace the capped 4.
TEST_F(cappedMemoryTest, anAmdCardTakesTheMemoryOfTheDxgiAdapterWithItsIds) {
    const HardwareResult r = check("AMD Radeon RX 6800 XT",
                                   R"(PCI\VEN_1002&DEV_73BF&SUBSYS_0E3A1002&REV_C1\6&1B5D6C4B&0&00000019)");
    EXPECT_EQ(r.GPUName, "AMD Radeon RX 6800 XT");
    EXPECT_EQ(r.VRAMGB, 16.0);
    EXPECT_EQ(dxgiAsked, 1);
    EXPECT_EQ(r.Cards.at(3).Detail, "16.0 GB VRAM \xC2\xB7 driver 32.0.15.5585");
}

// Both sources lead to 24: 24564 MiB are 23.99 GiB, rounded to 24, and DXGI lists 24 GiB. The
// memory alone therefore cannot tell which source was used; the count of DXGI queries does.
TEST_F(cappedMemoryTest, nvidiaSmiMemoryWinsAndDxgiStandsInWhereItGaveNone) {
    struct row {
        const char* label;
        std::string out;
        int exitStatus;
        double vram;
        bool dxgi;
    } rows[] = {
        {"nvidia-smi gives the memory", "NVIDIA GeForce RTX 4090, 24564, 552.22\n", 0, 24, false},
        {"nvidia-smi without memory", "NVIDIA GeForce RTX 4090, [N/A], 552.22\n", 0, 24, true},
        {"nvidia-smi fails", "", 9, 24, true},
    };
    for (const row& c : rows) {
        SCOPED_TRACE(c.label);
        nvidiaSmiAnswers(c.out, c.exitStatus);
        const HardwareResult r = check("NVIDIA GeForce RTX 4090", rtx4090);
        EXPECT_EQ(r.GPUName, "NVIDIA GeForce RTX 4090");
        EXPECT_EQ(r.VRAMGB, c.vram);
        EXPECT_EQ(dxgiAsked, c.dxgi ? 1 : 0);
    }
}

// 0x8086 with 0x56A0 is not in the DXGI list. The query is made once and finds no pair, so the
// reported 4293918720 bytes remain, rounded to 4 GB.
TEST_F(cappedMemoryTest, anUnpairedCardKeepsTheCappedValue) {
    const HardwareResult r = check("Intel(R) Arc(TM) A770 Graphics",
                                   R"(PCI\VEN_8086&DEV_56A0&SUBSYS_10201458&REV_08\6&2F3F6C4E&0&00080008)");
    EXPECT_EQ(r.GPUName, "Intel(R) Arc(TM) A770 Graphics");
    EXPECT_EQ(r.VRAMGB, 4);
    EXPECT_EQ(dxgiAsked, 1);
}

} // namespace
