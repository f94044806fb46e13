#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "check/pipeline.h"
#include "check/scan_state.h"
#include "pipeline_support.h"
#include "platform/environment.h"
#include "scan/windows_path.h"
#include "support/query_fixture.h"
#include "text/catalogue.h"

namespace {

class pipelineTest : public queryTest {
  protected:
    // The stand-in powershell.exe first on PATH, answering with these streams and status.
    void answerWith(const std::string& out, const std::string& err, int status) {
        putStandinsFirstOnPath();
        standinAnswers(out, err, status);
    }

    // Returns the percentages in the order they were posted. A message of another kind fails the
    // test here, so the comparisons that follow also show that nothing else was posted.
    static std::vector<uintptr_t> progressPosts(const std::vector<postedMessage>& messages) {
        std::vector<uintptr_t> percentages;
        for (const postedMessage& m : messages) {
            EXPECT_EQ(m.message, wmScanProgress);
            percentages.push_back(m.wParam);
        }
        return percentages;
    }
};

// Uses the default steps, so a check that went on after the failed query would run the real tests
// and post more than the first percentage.
TEST_F(pipelineTest, failingQueryPublishesOnlyTheFirstStageAndRunsNoTest) {
    answerWith("", "  Get-CimInstance : access denied\r\n", 1);
    postRecorder posts;

    const scanOutcome outcome = runFullScan();

    EXPECT_EQ(outcome.result, nullptr);
    // The tool's own message is passed on without the blanks in front and the line break behind
    // it.
    EXPECT_EQ(outcome.error, "Windows could not provide the system data: Get-CimInstance : access denied");
    EXPECT_EQ(progressPosts(posts.messages()), std::vector<uintptr_t>{8});
    // The disk test leaves no file, here because the check ends before it.
    EXPECT_FALSE(std::filesystem::exists(fsPath(diskTestFile())));
    // scanState is shared with other threads, so its fields are read under the lock, as in the
    // tests below.
    readLock guard(scanState.lock);
    EXPECT_EQ(scanState.progress, 8);
    EXPECT_EQ(scanState.stage, "Detecting Windows, processor, and memory …");
}

// The real performance tests run here once, end to end; the graphics card test's child is the
// test program itself, which answers no child switch, so a stand-in takes its place.
TEST_F(pipelineTest, successfulCheckPublishesEightStagesInOrderAndReturnsSixCards) {
    // Exit status 0 decides that the query succeeded; text on standard error alone must not turn
    // it into a failure.
    answerWith(windows11Document, "WARNING: a warning on standard error does not matter\n", 0);
    postRecorder posts;
    scanSteps steps;
    steps.gpu = fastGpu;

    const scanOutcome outcome = runFullScan(steps);

    ASSERT_NE(outcome.result, nullptr) << outcome.error;
    EXPECT_TRUE(outcome.error.empty());
    // One post for each stage, in rising order. A change to the stages or their percentages has to
    // be made here and in the test of the failed graphics card child.
    EXPECT_EQ(progressPosts(posts.messages()), (std::vector<uintptr_t>{8, 25, 36, 46, 55, 63, 79, 94}));
    const HardwareResult& r = *outcome.result;
    EXPECT_EQ(r.OSName, "Microsoft Windows 11 Pro");
    EXPECT_EQ(r.GPUVendor, "AMD");
    EXPECT_TRUE(r.NPU);
    // The document gives 33554432 KiB, which divided by 1024 twice is 32 GB.
    EXPECT_EQ(r.RAMGB, 32.0);
    // The real tests give different figures on each machine, so they are only required to be above
    // zero.
    EXPECT_GT(r.CPUGOps, 0);
    EXPECT_GT(r.CPUVectorWallGFLOPS, 0);
    // The first figure counts the time the processor was busy and the second the time on the
    // clock, so the first cannot be the smaller one.
    EXPECT_GE(r.CPUVectorGFLOPS, r.CPUVectorWallGFLOPS);
    // Worked out from the processor at hand, because the vector path depends on the machine that
    // runs the test.
    EXPECT_EQ(r.CPUVectorPath, vectorPathName(vectorPathFor(processorRegisters())));
    EXPECT_GT(r.MemoryGBps, 0);
    EXPECT_GT(r.DiskWriteMBps, 0);
    EXPECT_GT(r.DiskReadMBps, 0);
    EXPECT_EQ(r.Cards.size(), 6u);
    EXPECT_FALSE(r.Title.empty());
    // Here the disk test did run, so this shows that it removed its file.
    EXPECT_FALSE(std::filesystem::exists(fsPath(diskTestFile())));
    readLock guard(scanState.lock);
    // The last stage's text stays in place when the check returns.
    EXPECT_EQ(scanState.stage, "Evaluating the results for Tonvelo Pro …");
}

// The power status is read once, as the short tests begin: on battery power or in battery saver
// the record says so and the note follows the recommendations.
TEST_F(pipelineTest, powerStatusAsTheShortTestsBeginDecidesTheBatteryNote) {
    answerWith(windows11Document, "", 0);
    // Static, so that the lambdas below can use these without a capture.
    static powerStatus status;
    static int powerReads = 0, cpuRunsBeforePower = 0, cpuRuns = 0;
    scanSteps steps = fastSteps();
    steps.power = [] {
        ++powerReads;
        // Adds the processor runs so far. A power status read too late would add 1 here, which the
        // comparison with 0 below catches.
        cpuRunsBeforePower += cpuRuns;
        return status;
    };
    steps.cpu = [] {
        ++cpuRuns;
        return fastCpu();
    };
    struct row {
        const char* name;
        powerStatus status;
        bool onBattery;
    };
    // The first number is the mains state and the second the battery saver. Either 0 in the first
    // or 1 in the second counts as battery power; 255, unknown, does not count by itself, so {255,
    // 0} gives no note and {255, 1} does.
    for (const row& c : {row{"mains", {1, 0}, false}, row{"battery", {0, 0}, true},
                         row{"battery saver on mains", {1, 1}, true}, row{"battery, saver on", {0, 1}, true},
                         row{"unknown", {255, 0}, false}, row{"unknown, saver on", {255, 1}, true}}) {
        SCOPED_TRACE(c.name);
        status = c.status;
        // The counters are static and would otherwise carry over from the row before.
        powerReads = cpuRunsBeforePower = cpuRuns = 0;

        const scanOutcome outcome = runFullScan(steps);

        ASSERT_NE(outcome.result, nullptr) << outcome.error;
        EXPECT_EQ(powerReads, 1);
        EXPECT_EQ(cpuRunsBeforePower, 0) << "read after the processor test began";
        EXPECT_EQ(outcome.result->OnBattery, c.onBattery);
        const std::vector<std::string>& notes = outcome.result->Recommendations;
        // Compares two truths, so it works both ways: on battery the note has to be the last one,
        // and otherwise it must not be. The check for empty comes first because back() on an empty
        // list is undefined.
        EXPECT_EQ(!notes.empty() && notes.back() == tr("note_battery"), c.onBattery);
    }
}

// The vector throughput test runs under its own stage, after the processor test, and its figures,
// busy share and path go into the record as it returns them.
TEST_F(pipelineTest, vectorThroughputRunsUnderItsOwnStage) {
    answerWith(windows11Document, "", 0);
    static int64_t progressDuringTest = 0;
    static std::string stageDuringTest;
    static bool cpuTestDone = false;
    scanSteps steps = fastSteps();
    steps.cpu = [] {
        cpuTestDone = true;
        return fastCpu();
    };
    steps.cpuVector = [] {
        EXPECT_TRUE(cpuTestDone);
        // Taking the lock inside a step works only while the check does not hold it for writing as
        // the step runs. A change that held it across a step would block here.
        readLock guard(scanState.lock);
        progressDuringTest = scanState.progress;
        stageDuringTest = scanState.stage;
        // The figures differ from each other and from those of fastCpuVector, so a swapped or
        // dropped field shows up below. They also fit together: 180.5 at a busy share of 0.5 is
        // 90.25.
        return cpuVectorResult{.GFLOPS = 180.5, .Path = "SSE2", .WallGFLOPS = 90.25, .BusyShare = 0.5};
    };

    const scanOutcome outcome = runFullScan(steps);

    ASSERT_NE(outcome.result, nullptr) << outcome.error;
    // The fifth of the eight percentages, seen from inside the test, so the stage is published
    // before the work begins and not after it.
    EXPECT_EQ(progressDuringTest, 55);
    EXPECT_EQ(stageDuringTest, "Measuring the processor's AI throughput …");
    EXPECT_EQ(outcome.result->CPUVectorGFLOPS, 180.5);
    EXPECT_EQ(outcome.result->CPUVectorWallGFLOPS, 90.25);
    EXPECT_EQ(outcome.result->CPUBusyShare, 0.5);
    EXPECT_EQ(outcome.result->CPUVectorPath, "SSE2");
}

TEST_F(pipelineTest, libraryFilesAreLookedUpUnderSystemRoot) {
    answerWith(windows11Document, "", 0);
    // The path is built with backslashes on every platform; creating its parent folder makes it
    // a real System32 folder on Windows and leaves a file with backslashes in its name elsewhere.
    const auto makeFile = [](const std::string& path) {
        const std::filesystem::path parent = fsPath(path).parent_path();
        // Where a backslash is no separator, a relative path such as System32\d3d12.dll has no
        // parent, and there is no folder to create.
        if (!parent.empty()) std::filesystem::create_directories(parent);
        writeBytes(fsPath(path), "MZ");
    };
    const auto makeFolder = [](const std::string& path) {
        std::filesystem::create_directories(fsPath(path));
    };

    // d3d12AsFolder puts a folder where the library should be: the name exists, but it must not
    // count as the file.
    struct row {
        const char* name;
        bool rootSet;
        bool d3d12AsFolder;
        bool expectDirectX12;
    };
    for (const row& c :
         {row{"d3d12 file, SystemRoot set", true, false, true}, row{"d3d12 is a folder", true, true, false},
          row{"SystemRoot unset: relative to the current folder", false, false, true}}) {
        SCOPED_TRACE(c.name);
        // The two flags give each row a folder of its own, root-10, root-11 and root-00, so no row
        // finds what another one made.
        const std::filesystem::path root =
            scratchFolder(std::string("root-") + std::to_string(c.rootSet) + std::to_string(c.d3d12AsFolder));
        // Needed for the row without SystemRoot, whose path is relative and is looked up from the
        // current folder.
        std::filesystem::current_path(root);
        const std::string rootText = c.rootSet ? utf8Path(root) : std::string();
        // nullopt removes the variable, which is a different case from setting it to an empty
        // text.
        setEnvironment("SystemRoot", c.rootSet ? std::optional<std::string>(rootText) : std::nullopt);
        const std::string d3d12 = joinWindowsPath({rootText, "System32", "d3d12.dll"});
        (c.d3d12AsFolder ? makeFolder : makeFile)(d3d12);

        const scanOutcome outcome = runFullScan(fastSteps());

        ASSERT_NE(outcome.result, nullptr) << outcome.error;
        EXPECT_EQ(outcome.result->DirectX12, c.expectDirectX12);
        // No row creates DirectML.dll, so finding d3d12.dll must not switch DirectML on as well.
        EXPECT_FALSE(outcome.result->DirectML);
    }
}

// The graphics card test gets the chosen adapter's PCI IDs, runs after the power status is read
// and before the processor test, under its own stage text, and its outcome goes into the record.
TEST_F(pipelineTest, graphicsCardTestGetsTheChosenAdapterAndFillsTheRecord) {
    static std::optional<pciIds> asked;
    static int gpuRuns = 0, powerReadsBeforeGpu = 0, powerReads = 0, cpuRunsBeforeGpu = 0, cpuRuns = 0;
    static std::string stageDuringGpu;
    scanSteps steps = fastSteps();
    steps.power = [] {
        ++powerReads;
        return powerStatus{1, 0};
    };
    steps.cpu = [] {
        ++cpuRuns;
        return fastCpu();
    };
    steps.gpu = [](const std::optional<pciIds>& ids) {
        // Takes the counts at the moment the step starts. They are assigned and not added up, so
        // these two need no reset between rows.
        asked = ids, ++gpuRuns, powerReadsBeforeGpu = powerReads, cpuRunsBeforeGpu = cpuRuns;
        readLock guard(scanState.lock);
        stageDuringGpu = scanState.stage;
        gpuTestOutcome outcome;
        outcome.Error =
            "no usable Direct3D 12 device: D3D12CreateDevice at feature level 11_0 failed (0x80004005)";
        return outcome;
    };
    struct row {
        const char* name;
        const char* pnpDeviceId; // replaces the document's PCI\VEN_1002
        std::optional<pciIds> expected;
    };
    // These texts go into JSON, so a backslash is written twice even in the raw strings. Only the
    // first row names both a vendor and a device; without the pair the step gets no IDs at all.
    for (const row& c :
         {row{"PCI IDs", R"(PCI\\VEN_1002&DEV_73BF&SUBSYS_0E3A1002&REV_C1\\6&1B5D6C4B&0&00000019)",
              pciIds{0x1002, 0x73bf}},
          row{"no device ID", R"(PCI\\VEN_1002)", std::nullopt},
          row{"not on PCI", R"(ROOT\\BASICDISPLAY\\0000)", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        std::string document = windows11Document;
        // Searches for the doubled backslash as it stands in the document. The closing quote is
        // not part of the match and stays behind the new text.
        document.replace(document.find(R"(PCI\\VEN_1002)"), std::string_view(R"(PCI\\VEN_1002)").size(),
                         c.pnpDeviceId);
        answerWith(document, "", 0);
        // IDs that no row expects. Without them, a step that was never given a value could pass
        // the rows that expect none.
        asked = pciIds{0xdead, 0xbeef};
        gpuRuns = powerReads = cpuRuns = 0;

        const scanOutcome outcome = runFullScan(steps);

        ASSERT_NE(outcome.result, nullptr) << outcome.error;
        EXPECT_EQ(gpuRuns, 1);
        EXPECT_EQ(asked, c.expected);
        EXPECT_EQ(powerReadsBeforeGpu, 1);
        EXPECT_EQ(cpuRunsBeforeGpu, 0);
        EXPECT_EQ(stageDuringGpu, "Testing the graphics card's compute speed …");
        const HardwareResult& r = *outcome.result;
        // The step returned only an error, so its figures stay at zero and the reason is kept in
        // the record, while the check as a whole succeeds.
        EXPECT_EQ(r.GPUComputeGFLOPS, 0);
        EXPECT_EQ(r.D3D12FeatureLevel, "");
        EXPECT_FALSE(r.DirectMLDevice);
        EXPECT_EQ(
            r.GPUTestError,
            "no usable Direct3D 12 device: D3D12CreateDevice at feature level 11_0 failed (0x80004005)");
    }
}

// DirectML counts where its library lies in System32 and DMLCreateDevice succeeded on the chosen
// adapter: the file test comes first, so nothing is true that the file alone would call false.
// The acceleration card follows.
// DirectML counts with the library file, a device from it and right results from its operators.
TEST_F(pipelineTest, directMLNeedsTheLibraryFileADeviceFromItAndRightResults) {
    // A machine without NVIDIA and NPU, so that DirectML alone decides the acceleration card.
    const std::string_view npus = R"j("NPUs":[{"Name":"AMD IPU Device (NPU)","Status":"OK"}])j";
    std::string document = windows11Document;
    // The list of NPUs is emptied, because an NPU would take the acceleration card whatever
    // DirectML says.
    document.replace(document.find(npus), npus.size(), R"j("NPUs":[])j");
    answerWith(document, "", 0);
    enum class device { none, right, wrong };
    static device made = device::none;
    scanSteps steps = fastSteps();
    steps.gpu = [](const std::optional<pciIds>&) {
        // Starts from the successful graphics card result, so that only the DirectML fields differ
        // between the rows.
        gpuTestOutcome outcome = fastGpu(std::nullopt);
        outcome.DirectMLDevice = made != device::none;
        if (made == device::none) outcome.DirectMLError = "DMLCreateDevice failed (0x887A0004)";
        if (made == device::right) {
            outcome.DirectMLVerified = true;
            outcome.DirectMLGemmGFLOPS = 900, outcome.DirectMLConvGFLOPS = 700;
        }
        if (made == device::wrong) {
            outcome.DirectMLWrongResults = true;
            outcome.DirectMLError =
                "wrong results in single precision: matrix multiply: row 0, column 0 is nan "
                "instead of 12";
        }
        outcome.DirectMLSetupMs = made == device::none ? 0 : 120;
        return outcome;
    };
    struct row {
        const char* name;
        bool libraryFile;
        device made;
        bool expected;
        const char* reason;
    };
    // The missing file outranks what the step reports: in the last row the device failed too, but
    // the reason names the file. With the file there, the step's own error is passed on.
    for (const row& c :
         {row{"file and device", true, device::right, true, ""},
          row{"file, device, wrong results", true, device::wrong, false,
              "wrong results in single precision: matrix multiply: row 0, column 0 is nan instead of 12"},
          row{"file, no device", true, device::none, false, "DMLCreateDevice failed (0x887A0004)"},
          row{"device, no file", false, device::right, false, "DirectML.dll is not in the system folder"},
          row{"neither", false, device::none, false, "DirectML.dll is not in the system folder"}}) {
        SCOPED_TRACE(c.name);
        // A folder for each row, so that a library written for one row is not found by the next.
        const std::filesystem::path root = scratchFolder(std::string("dml-") + c.name);
        // As in libraryFilesAreLookedUpUnderSystemRoot: a real System32 folder on Windows, a file
        // with backslashes in its name elsewhere.
        const std::filesystem::path library =
            fsPath(joinWindowsPath({utf8Path(root), "System32", "DirectML.dll"}));
        if (c.libraryFile) {
            if (!library.parent_path().empty()) std::filesystem::create_directories(library.parent_path());
            writeBytes(library, "MZ");
        }
        setEnvironment("SystemRoot", utf8Path(root));
        made = c.made;

        const scanOutcome outcome = runFullScan(steps);

        ASSERT_NE(outcome.result, nullptr) << outcome.error;
        const HardwareResult& r = *outcome.result;
        // The verdict and the step's findings are kept apart. With a device but no file the first
        // is false, while the device, its verification and its 900 GFLOPS stay in the record.
        EXPECT_EQ(r.DirectML, c.expected);
        EXPECT_EQ(r.DirectMLDevice, c.made != device::none);
        // For the row that succeeds, fastGpu has left "not asked in this test" in the outcome; the
        // empty reason expected here shows that the check drops that text once DirectML counts.
        EXPECT_EQ(r.DirectMLError, c.reason);
        EXPECT_EQ(r.DirectMLWrongResults, c.made == device::wrong);
        EXPECT_EQ(r.DirectMLVerified, c.made == device::right);
        EXPECT_EQ(r.DirectMLGemmGFLOPS, c.made == device::right ? 900 : 0);
        EXPECT_EQ(r.DirectMLSetupMs, c.made == device::none ? 0 : 120);
        EXPECT_EQ(r.GPUComputeGFLOPS, 1234.5);
        EXPECT_EQ(r.D3D12FeatureLevel, "12_1");
        EXPECT_EQ(r.GPUTestError, "");
        ASSERT_EQ(r.Cards.size(), 6u);
        // The sixth card is the acceleration card. With NVIDIA and NPU out of the way it shows
        // DirectML or the fallback.
        EXPECT_EQ(r.Cards[5].Value, c.expected ? "DirectML" : "CPU fallback");
        EXPECT_EQ(r.Cards[5].State, c.expected ? cardOK : cardWarning);
    }
}

// A graphics card test whose child crashes or never answers ends only that test: the check
// succeeds, every other step's figures and the cards are there, and GPUTestError says what
// happened. The child is the stand-in nvidia-smi.exe (an AMD adapter: the check never runs
// nvidia-smi itself), with a short limit.
TEST_F(pipelineTest, aFailedGraphicsCardChildEndsOnlyItsOwnTest) {
    std::string document = windows11Document;
    // Includes the closing quote of the JSON text, so the replacement has to bring its own.
    const std::string_view bare = R"(PCI\\VEN_1002")";
    document.replace(document.find(bare), bare.size(), R"(PCI\\VEN_1002&DEV_73BF&SUBSYS_0E3A1002&REV_C1")");
    scanSteps steps = fastSteps();
    steps.gpu = [](const std::optional<pciIds>& ids) {
        // The limit is in milliseconds; 2000 appears as "2 s" in the error of the row that hangs.
        return runGraphicsCardTest(standinPath("nvidia-smi.exe"), ids, 2000);
    };
    struct row {
        const char* name;
        const char* variable;
        const char* value;
        const char* error;
    };
    for (const row& c : {row{"crash", "FAKE_TOOL_NVIDIA_SMI_EXIT", "3",
                             "GPU test failed: the test ended with exit status 0x00000003"},
                         row{"hang", "FAKE_TOOL_HANG", "nvidia-smi.exe",
                             "GPU test failed: no answer within 2 s; the test was ended"}}) {
        SCOPED_TRACE(c.name);
        // Created before the variable is set, so that it holds the earlier state; a crash setting
        // left over would disturb the row that hangs.
        environmentGuard restored{c.variable};
        answerWith(document, "", 0);
        setEnvironment(c.variable, c.value);
        postRecorder posts;

        const scanOutcome outcome = runFullScan(steps);

        ASSERT_NE(outcome.result, nullptr) << outcome.error;
        EXPECT_EQ(outcome.error, "");
        // The same eight posts as in a successful check: the stages after the failed child still
        // run.
        EXPECT_EQ(progressPosts(posts.messages()), (std::vector<uintptr_t>{8, 25, 36, 46, 55, 63, 79, 94}));
        const HardwareResult& r = *outcome.result;
        EXPECT_EQ(r.GPUTestError, c.error);
        EXPECT_EQ(r.GPUComputeGFLOPS, 0);
        EXPECT_EQ(r.D3D12FeatureLevel, "");
        EXPECT_FALSE(r.DirectMLDevice);
        EXPECT_FALSE(r.DirectML);
        // Everything else as the other steps gave it.
        EXPECT_EQ(r.OSName, "Microsoft Windows 11 Pro");
        EXPECT_EQ(r.GPUName, "AMD Radeon(TM) Graphics");
        // Compared with the fast steps' own return values, which shows that the later steps ran
        // and their figures were stored.
        EXPECT_EQ(r.CPUGOps, fastCpu());
        EXPECT_EQ(r.MemoryGBps, fastMemory());
        EXPECT_EQ(r.DiskWriteMBps, 850.0);
        EXPECT_EQ(r.DiskReadMBps, 2100.0);
        EXPECT_EQ(r.Cards.size(), 6u);
        EXPECT_FALSE(r.Title.empty());
    }
}

TEST_F(pipelineTest, faultsOnTheCheckThreadBecomeTheUnexpectedErrorText) {
    answerWith(windows11Document, "", 0);
    struct row {
        const char* name;
        void (*evaluate)(HardwareResult&);
        const char* expected;
    };
    for (const row& c : {
             // The second row throws an int, which a handler for std::exception does not catch; it
             // needs a handler for everything and a text without a message of its own.
             row{"standard exception", [](HardwareResult&) { throw std::runtime_error("evaluation broke"); },
                 "Unexpected error during the hardware check: evaluation broke"},
             row{"non-standard exception", [](HardwareResult&) { throw 42; },
                 "Unexpected error during the hardware check: unknown fault (not a standard exception)"},
         }) {
        SCOPED_TRACE(c.name);
        scanSteps steps = fastSteps();
        // The exception comes from the evaluation, after the measurements, so a nearly finished
        // check must still return no result.
        steps.evaluate = c.evaluate;
        const scanOutcome outcome = safeRunFullScan(steps);
        EXPECT_EQ(outcome.result, nullptr);
        EXPECT_EQ(outcome.error, c.expected);
    }
}

TEST_F(pipelineTest, safeRunPassesAnOrdinaryOutcomeThrough) {
    // Exit status 0 with no output: the query counts as run, but there is no document to read.
    // This is an ordinary error, so its text must arrive without the words for an unexpected one.
    answerWith("", "", 0);
    const scanOutcome outcome = safeRunFullScan(fastSteps());
    EXPECT_EQ(outcome.result, nullptr);
    EXPECT_EQ(outcome.error, "The detected system data could not be evaluated.");
}

} // namespace
