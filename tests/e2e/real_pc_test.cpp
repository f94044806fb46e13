// End-to-end on machines as people have them: a graphics card with more video memory than the
// inventory's 32-bit AdapterRAM can tell, an Intel Arc card listed after the integrated
// graphics, and a Desktop that cloud backup has moved out of the home folder. Wine's adapter
// and the Desktop known folder are set through the prefix's registry by the test itself.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "e2e_fixture.h"
#include "evaluation/evaluate.h"
#include "evaluation/report.h"
#include "evaluation/report_file.h"
#include "evaluation/uses.h"
#include "platform/files.h"
#include "text/catalogue.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t GiB = 1024ull * 1024 * 1024;

// Windows 11 on 16 threads with 64 GB and an NPU; the graphics adapters follow.
std::string documentWithAdapters(const std::string& gpus) {
    return R"({"OS":{"Caption":"Microsoft Windows 11 Pro","Version":"10.0.22631","OSArchitecture":"64-bit",)"
           R"("BuildNumber":"22631","FreePhysicalMemory":41943040,"TotalVisibleMemorySize":67108864},)"
           R"("CPU":{"Name":"AMD Ryzen 9 7950X 16-Core Processor","Cores":8,"Threads":16,"MaxClockMHz":4501},)"
           R"("GPUs":[)" +
           gpus +
           R"(],"Disk":{"DeviceID":"C:","FreeSpace":412316860416,"Size":1022565027840},)"
           R"("NPUs":[{"Name":"NPU Compute Accelerator Device","Status":"OK"}]})";
}

// Wine's adapter pinned to 1002:73bf reports these IDs in WMI and 16 GiB in DXGI.
const std::string radeonDocument = documentWithAdapters(
    R"({"Name":"AMD Radeon RX 6800 XT","AdapterRAM":4293918720,"DriverVersion":"31.0.24033.1003",)"
    R"("DriverDate":"20240215000000.000000-000",)"
    R"("PNPDeviceID":"PCI\\VEN_1002&DEV_73BF&SUBSYS_0E3A1002&REV_C1\\6&1B5D6C4B&0&00000019","Status":"OK"})");

const std::string integratedThenArcDocument = documentWithAdapters(
    R"({"Name":"Intel(R) UHD Graphics 770","AdapterRAM":134217728,"DriverVersion":"31.0.101.4502",)"
    R"("DriverDate":"20230609000000.000000-000",)"
    R"("PNPDeviceID":"PCI\\VEN_8086&DEV_4680&SUBSYS_7D981462&REV_0C\\3&11583659&0&10","Status":"OK"},)"
    R"({"Name":"Intel(R) Arc(TM) A770 Graphics","AdapterRAM":4293918720,"DriverVersion":"31.0.101.5186",)"
    R"("DriverDate":"20231221000000.000000-000",)"
    R"("PNPDeviceID":"PCI\\VEN_8086&DEV_56A0&SUBSYS_10201458&REV_08\\6&2F3F6C4E&0&00080008","Status":"OK"})");

// A Ryzen desktop whose integrated graphics stay on: Windows lists them before the card, and
// both score alike.
const std::string rx6800PnpId =
    R"("PNPDeviceID":"PCI\\VEN_1002&DEV_73BF&SUBSYS_0E3A1002&REV_C1\\6&1B5D6C4B&0&00000019")";
const std::string integratedThenRadeonDocument = documentWithAdapters(
    R"({"Name":"AMD Radeon(TM) Graphics","AdapterRAM":2147483648,"DriverVersion":"31.0.24033.1003",)"
    R"("DriverDate":"20240215000000.000000-000",)"
    R"("PNPDeviceID":"PCI\\VEN_1002&DEV_164E&SUBSYS_D0001458&REV_C6\\4&2F5D3E8A&0&0041","Status":"OK"},)"
    R"({"Name":"AMD Radeon RX 6800 XT","AdapterRAM":4293918720,"DriverVersion":"31.0.24033.1003",)"
    R"("DriverDate":"20240215000000.000000-000",)" +
    rx6800PnpId + R"(,"Status":"OK"})");

// Two cards at AdapterRAM's cap: only DXGI's amounts can tell them apart, and DXGI knows the
// RX 6800 XT only.
const std::string twoCappedRadeonsDocument = documentWithAdapters(
    R"({"Name":"Radeon RX 580 Series","AdapterRAM":4293918720,"DriverVersion":"31.0.21921.1000",)"
    R"("DriverDate":"20231101000000.000000-000",)"
    R"("PNPDeviceID":"PCI\\VEN_1002&DEV_67DF&SUBSYS_E3871DA2&REV_E7\\4&2C07E8F&0&0008","Status":"OK"},)"
    R"({"Name":"AMD Radeon RX 6800 XT","AdapterRAM":4293918720,"DriverVersion":"31.0.24033.1003",)"
    R"("DriverDate":"20240215000000.000000-000",)" +
    rx6800PnpId + R"(,"Status":"OK"})");

// A gaming laptop as Windows reports it: 15.7 of 16 GB usable, an RTX 4050 Laptop GPU whose
// AdapterRAM is at the cap, no NPU. nvidia-smi says 6141 MiB.
const std::string rtx4050LaptopDocument =
    R"({"OS":{"Caption":"Microsoft Windows 11 Home","Version":"10.0.22631","OSArchitecture":"64-bit",)"
    R"("BuildNumber":"22631","FreePhysicalMemory":9437184,"TotalVisibleMemorySize":16462643},)"
    R"("CPU":{"Name":"13th Gen Intel(R) Core(TM) i7-13620H","Cores":10,"Threads":16,"MaxClockMHz":2400},)"
    R"("GPUs":[{"Name":"Intel(R) UHD Graphics","AdapterRAM":134217728,"DriverVersion":"31.0.101.4502",)"
    R"("DriverDate":"20230609000000.000000-000","PNPDeviceID":"PCI\\VEN_8086&DEV_A7A8&SUBSYS_3B561043","Status":"OK"},)"
    R"({"Name":"NVIDIA GeForce RTX 4050 Laptop GPU","AdapterRAM":4293918720,"DriverVersion":"32.0.15.6094",)"
    R"("DriverDate":"20240813000000.000000-000","PNPDeviceID":"PCI\\VEN_10DE&DEV_28A1&SUBSYS_3B561043","Status":"OK"}],)"
    R"("Disk":{"DeviceID":"C:","FreeSpace":412316860416,"Size":1022565027840},"NPUs":[],)"
    R"("InstalledMemory":17179869184})";

// What this test expects the product to find, for the expected record.
std::vector<dxgiAdapterMemory> radeonInDxgi() {
    return {{0x1002, 0x73bf, 16 * GiB}};
}
std::vector<dxgiAdapterMemory> noArcInDxgi() {
    return {{0x1002, 0x73bf, 16 * GiB}, {0x10de, 0x06cd, 1 * GiB}};
}
std::vector<displayClassMemory> noDisplayClassKey() {
    return {};
}
std::vector<displayClassMemory> arcDisplayClassKey() {
    return {{"PCI\\VEN_8086&DEV_56A0&SUBSYS_10201458", 16 * GiB}};
}

class realPcTest : public e2eTest {
  protected:
    void SetUp() override {
        if (!environmentValue("TONVELO_E2E_MODE").empty())
            GTEST_SKIP() << "runs in the default environment only";
        e2eTest::SetUp();
    }

    // Starts the product on the document and runs one check to its end.
    void checkDocument(const std::string& json) {
        document = json;
        writeBytes(root / "stdout.txt", document);
        ASSERT_NO_FATAL_FAILURE(start());
        press(scanButtonCentre);
        ASSERT_TRUE(finishedCheckShown());
    }

    // Presses "Save report": the success box names a file in folder with the time of saving
    // in its name. Returns the file's bytes (empty when there is none).
    std::string saveExpectingFileIn(const fs::path& folder) {
        return readBytes(utf16(saveExpectingBoxFor(folder).path));
    }

    // The saved report is the one the pipeline makes from the document with these video memory
    // sources, and the window shows that record.
    void expectReportAndWindowOf(const std::string& report, const videoMemorySources& videoMemory) {
        measuredValues measured;
        ASSERT_TRUE(parseMeasured(report, measured)) << report;
        const auto record = expectedRecord(document, measured, videoMemory);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(report, buildReportAt(*record, measured.created));
        // Only a memory figure that the report rounded to 2 decimals may round differently to
        // 1 decimal on its card.
        std::vector<RECT> holes;
        if (std::lround(measured.memory * 100) % 10 == 5)
            holes.push_back(cardDetailRect(captureClient(window), 2));
        EXPECT_TRUE(shows({false, 100, tr("finished"), "", report, record}, wholeClient, "finished", holes));
    }

    void closeProduct() {
        press(closeButtonCentre);
        EXPECT_EQ(exitStatus(), "0");
        EXPECT_EQ(leftoverTemporaryFiles(), "");
    }
};

// Line i of the report (0-based) with its label column cut off.
std::string valueOfLine(const std::string& report, size_t i) {
    const std::vector<std::string> lines = reportLines(report);
    return i < lines.size() && lines[i].size() > 29 ? lines[i].substr(29) : "";
}

// The record the pipeline makes of the document with the figures the report states.
std::shared_ptr<const HardwareResult> recordOfReport(const std::string& document, const std::string& report,
                                                     const videoMemorySources& videoMemory = {}) {
    measuredValues measured;
    if (!parseMeasured(report, measured)) return nullptr;
    return expectedRecord(document, measured, videoMemory);
}

// The rule of the use rates it "suitable" on this hardware; the time this machine's processor
// measured may still lower the rating the report shows.
void expectRuleSuitable(const HardwareResult& r, useKind use) {
    EXPECT_EQ(useDefinitionOf(use).rule(r, osSupported(r)).rating, ratingGood) << useName(use);
}

// The report of a check judged on the pinned 16 GB Radeon: its name and amount, the top level,
// every use's rule satisfied and no video memory note.
void expectJudgedOnTheSixteenGigabyteRadeon(const std::string& document, const std::string& report) {
    EXPECT_EQ(valueOfLine(report, 9), "AMD Radeon RX 6800 XT \xC2\xB7 16.0 GB VRAM \xC2\xB7 31.0.24033.1003");
    EXPECT_EQ(valueOfLine(report, 4), tr("level_excellent_title") + " (" + tr("level_excellent_badge") + ")");
    const auto record = recordOfReport(document, report, {radeonInDxgi, noDisplayClassKey});
    ASSERT_NE(record, nullptr) << report;
    for (const useDefinition& use : useTable())
        expectRuleSuitable(*record, use.use);
    EXPECT_EQ(report.find(tr("rec_vram_low")), std::string::npos);
    EXPECT_EQ(report.find(tr("rec_vram8")), std::string::npos);
}

TEST_F(realPcTest, aSixteenGigabyteCardIsReportedWithSixteenGigabytesAndTheirRatings) {
    pinnedRadeon16GiB pinned; // read by Wine's DXGI in the product's process
    ASSERT_TRUE(pinned.set());
    ASSERT_NO_FATAL_FAILURE(checkDocument(radeonDocument));
    const std::string report = saveExpectingFileIn(home / "Desktop");

    // Judged on AdapterRAM's capped 4 GB, the card would cost points and the maximum-quality mode
    // would be "limited".
    expectJudgedOnTheSixteenGigabyteRadeon(document, report);
    ASSERT_NO_FATAL_FAILURE(expectReportAndWindowOf(report, {radeonInDxgi, noDisplayClassKey}));
    closeProduct();
}

// The card judged, not the integrated graphics listed before it with the same score: with
// 2 GB the machine would lose points and maximum quality would be "limited".
TEST_F(realPcTest, theRadeonCardIsJudgedOverIntegratedRadeonGraphicsListedFirst) {
    pinnedRadeon16GiB pinned;
    ASSERT_TRUE(pinned.set());
    ASSERT_NO_FATAL_FAILURE(checkDocument(integratedThenRadeonDocument));
    const std::string report = saveExpectingFileIn(home / "Desktop");

    expectJudgedOnTheSixteenGigabyteRadeon(document, report);
    ASSERT_NO_FATAL_FAILURE(expectReportAndWindowOf(report, {radeonInDxgi, noDisplayClassKey}));
    closeProduct();
}

TEST_F(realPcTest, ofTwoCardsAtTheAdapterRamCapDxgisLargerAmountDecides) {
    pinnedRadeon16GiB pinned;
    ASSERT_TRUE(pinned.set());
    ASSERT_NO_FATAL_FAILURE(checkDocument(twoCappedRadeonsDocument));
    const std::string report = saveExpectingFileIn(home / "Desktop");

    EXPECT_EQ(valueOfLine(report, 9), "AMD Radeon RX 6800 XT \xC2\xB7 16.0 GB VRAM \xC2\xB7 31.0.24033.1003");
    ASSERT_NO_FATAL_FAILURE(expectReportAndWindowOf(report, {radeonInDxgi, noDisplayClassKey}));
    closeProduct();
}

// nvidia-smi's 6141 MiB is the 6 GB card it is: with CUDA and 16 GB installed, voice cloning is
// suitable, as for a card that reports 6144 MiB.
TEST_F(realPcTest, aSixGigabyteLaptopCardLessTheDriversShareEarnsVoiceCloning) {
    document = rtx4050LaptopDocument;
    writeBytes(root / "stdout.txt", document);
    writeBytes(root / "nvidia-stdout.txt", "NVIDIA GeForce RTX 4050 Laptop GPU, 6141, 560.94\r\n");
    ASSERT_NO_FATAL_FAILURE(
        start({{L"FAKE_TOOL_NVIDIA_SMI_STDOUT_FILE", (root / "nvidia-stdout.txt").wstring()},
               {L"FAKE_TOOL_NVIDIA_SMI_EXIT", L"0"}}));
    press(scanButtonCentre);
    ASSERT_TRUE(finishedCheckShown());
    const std::string report = saveExpectingFileIn(home / "Desktop");

    EXPECT_EQ(valueOfLine(report, 8).substr(0, 8), "16.0 GB ") << valueOfLine(report, 8);
    EXPECT_EQ(valueOfLine(report, 9),
              "NVIDIA GeForce RTX 4050 Laptop GPU \xC2\xB7 6.0 GB VRAM \xC2\xB7 560.94");
    EXPECT_EQ(valueOfLine(report, 10).rfind("CUDA=true, NPU=false,", 0), 0u) << valueOfLine(report, 10);
    // Voice cloning's rule is met: what may still limit it is its time on this machine's
    // software renderer, named as such under its estimate.
    const std::vector<std::string> lines = reportLines(report);
    const auto estimates = std::find(lines.begin(), lines.end(), tr("estimate_heading"));
    const auto voice = std::find_if(
        estimates, lines.end(), [](const std::string& line) { return line.rfind("Voice Clone:", 0) == 0; });
    ASSERT_NE(voice, lines.end()) << report;
    const std::string timeLimit = tr("limit_time").substr(2); // " for a 4-minute song"
    if (voice + 1 != lines.end() && (voice + 1)->rfind(std::string(29, ' '), 0) == 0)
        EXPECT_NE((voice + 1)->find(timeLimit), std::string::npos) << *(voice + 1);
    else
        EXPECT_EQ(valueOfLine(report, 14), tr("rating_good"));
    EXPECT_EQ(report.find(tr("rec_ram16")), std::string::npos);
    closeProduct();
}

TEST_F(realPcTest, anArcCardListedAfterIntegratedGraphicsIsTheCardJudged) {
    // DXGI has no 8086:56a0 adapter here; the driver's display-class key holds the amount.
    scopedRegistryKey arcKey(HKEY_LOCAL_MACHINE, std::wstring(displayClassKey) + L"\\9990");
    ASSERT_TRUE(arcKey.fresh());
    ASSERT_TRUE(
        arcKey.set(L"MatchingDeviceId", registryValue::text(L"PCI\\VEN_8086&DEV_56A0&SUBSYS_10201458")));
    ASSERT_TRUE(arcKey.set(L"HardwareInformation.qwMemorySize", registryValue::qword(16 * GiB)));
    ASSERT_NO_FATAL_FAILURE(checkDocument(integratedThenArcDocument));
    const std::string report = saveExpectingFileIn(home / "Desktop");

    EXPECT_EQ(valueOfLine(report, 9),
              "Intel(R) Arc(TM) A770 Graphics \xC2\xB7 16.0 GB VRAM \xC2\xB7 31.0.101.5186");
    EXPECT_NE(report.find(tr("rec_gpu")), std::string::npos); // judged as an Intel card
    ASSERT_NO_FATAL_FAILURE(expectReportAndWindowOf(report, {noArcInDxgi, arcDisplayClassKey}));
    closeProduct();
}

TEST_F(realPcTest, theReportGoesToTheDesktopKnownFolderWhenTheHomeHasNoDesktop) {
    const fs::path moved = root / "OneDrive - Firma" / "Desktop";
    fs::create_directories(moved);
    scopedRegistryValue movedDesktop(HKEY_CURRENT_USER, userShellFoldersKey, L"Desktop",
                                     registryValue::text(moved.wstring(), REG_EXPAND_SZ));
    ASSERT_TRUE(movedDesktop.set());
    ASSERT_NO_FATAL_FAILURE(checkDocument(document));

    // %USERPROFILE%\Desktop still there: nothing changes.
    const std::string report = saveExpectingFileIn(home / "Desktop");
    EXPECT_TRUE(fs::is_empty(moved));
    ASSERT_NO_FATAL_FAILURE(expectReportAndWindowOf(report, {}));

    // Gone, as where the Desktop is backed up to the cloud: the known folder takes the report.
    fs::remove_all(home / "Desktop");
    EXPECT_EQ(saveExpectingFileIn(moved), report);
    closeProduct();
}

} // namespace
