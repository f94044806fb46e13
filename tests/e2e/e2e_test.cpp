// End-to-end: the real TonveloProHardwareTest.exe, started with a private home and temporary
// folder and a PowerShell stand-in first on PATH, driven through posted pointer messages and
// judged by its pixels, its message boxes, the files it writes and its exit status. Expected
// pictures come from the product's own painting code in this process, set to the state the
// window should show.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "check/pipeline.h"
#include "e2e_fixture.h"
#include "evaluation/report.h"
#include "evaluation/report_file.h"
#include "platform/files.h"
#include "platform/ui_language.h"
#include "render/fonts.h"
#include "render/logo.h"
#include "scan/inventory_document.h"
#include "text/catalogue.h"
#include "text/format.h"

namespace fs = std::filesystem;

class e2eEnglish : public e2eTest {
  protected:
    void SetUp() override {
        if (!environmentValue("TONVELO_E2E_MODE").empty())
            GTEST_SKIP() << "runs in the default environment only";
        e2eTest::SetUp();
    }

    // Saves the report: the success box names a file in folder whose name carries the time of
    // saving, and the file holds exactly the report.
    fs::path saveExpectingFileIn(const fs::path& folder, const std::string& report) {
        const savedReportBox saved = saveExpectingBoxFor(folder);
        EXPECT_EQ(saved.box.owner, window);
        if (!report.empty()) {
            EXPECT_EQ(readBytes(utf16(saved.path)), report);
        }
        return utf16(saved.path);
    }
};

TEST_F(e2eEnglish, failedQueriesThenACheckWhoseReportIsSavedToDesktopHomeAndNowhere) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(shows({}, wholeClient, "initial"));

    // Output that is no document, then a document without an operating system caption.
    struct failure {
        const char* output;
        const char* error;
    };
    const failure failures[] = {
        {"Get-CimInstance : not JSON at all {", "The detected system data could not be evaluated."},
        {R"({"OS":{"Caption":"","Version":"10.0.22631"},"CPU":{"Name":"AMD Ryzen 7 7840HS"},"GPUs":[],"Disk":null,"NPUs":[]})",
         "Windows returned incomplete hardware data."},
    };
    for (const failure& f : failures) {
        SCOPED_TRACE(f.error);
        writeBytes(root / "stdout.txt", f.output);
        press(scanButtonCentre);
        // Status line with the error, default cards, initial result texts, save disabled.
        ASSERT_TRUE(shows(failedState(f.error), wholeClient, "failed"));
    }

    // A new check clears the failure at once: placeholder cards "Checking", running result
    // panel, "Check in progress …" and a disabled save button, with the bar moving.
    writeBytes(root / "stdout.txt", document);
    press(scanButtonCentre);
    const shownState running{true, 2, tr("stage_start"), "", "", nullptr};
    EXPECT_TRUE(shows(running, cardsRegion, "running-cards"));
    EXPECT_TRUE(shows(running, summaryRegion, "running-summary"));
    EXPECT_TRUE(shows(running, buttonsRegion, "running-buttons"));
    const picture during = captureClient(window);
    EXPECT_NE(during.at(56, 416), pixelRgb(17, 26, 51)) << "no progress bar during the check";
    // Presses on the scan button during the check do nothing: no second query starts.
    press(scanButtonCentre);
    press(scanButtonCentre);

    ASSERT_TRUE(finishedCheckShown());
    EXPECT_EQ(powerShellRuns(), 3);

    // Saved to the desktop: the report as the pipeline builds it from this document, the
    // measured values and the creation time taken from the file.
    const fs::path onDesktop = saveExpectingFileIn(home / "Desktop", "");
    const std::string report = readBytes(onDesktop);
    measuredValues measured;
    ASSERT_TRUE(parseMeasured(report, measured)) << report;
    const auto record = expectedRecord(document, measured);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(report, buildReportAt(*record, measured.created));

    // The whole window: the record's cards and result. Only a memory figure that the report
    // rounded to 2 decimals may round differently to 1 decimal on its card.
    const bool memoryAmbiguous = std::lround(measured.memory * 100) % 10 == 5;
    std::vector<RECT> holes;
    if (memoryAmbiguous) holes.push_back(cardDetailRect(captureClient(window), 2));
    const shownState finished{false, 100, tr("finished"), "", report, record};
    EXPECT_TRUE(shows(finished, wholeClient, "finished", holes));

    // Without a desktop folder the file goes to the home folder.
    fs::remove(onDesktop);
    fs::remove(home / "Desktop");
    saveExpectingFileIn(home, report);

    // A home folder that is gone: the error box carries the failure's own text.
    fs::remove_all(home);
    const localTime before = currentLocalTime();
    const messageBox box = saveAndCloseBox();
    const localTime after = currentLocalTime();
    ASSERT_NE(box.box, nullptr);
    EXPECT_EQ(box.owner, window);
    EXPECT_EQ(box.caption, L"Tonvelo Pro \u2013 Error");
    bool explained = false;
    for (const std::string& stamp : stampsBetween(before, after)) {
        const std::string path = joinPath(utf8(home.wstring()), "Tonvelo-Pro-Hardwaretest-" + stamp + ".txt");
        explained = explained || utf8(box.text) == writeWholeFile(path, report, 0644);
    }
    EXPECT_TRUE(explained) << utf8(box.text);
    EXPECT_TRUE(shows(finished, wholeClient, "after-failed-save", holes)); // nothing else changed

    press(closeButtonCentre);
    EXPECT_EQ(exitStatus(), "0");
    EXPECT_EQ(leftoverTemporaryFiles(), "");
}

TEST_F(e2eEnglish, aFailingPowerShellShowsItsTrimmedMessage) {
    writeBytes(root / "stderr.txt", "   Get-CimInstance : Access denied. \r\n");
    ASSERT_NO_FATAL_FAILURE(
        start({{L"FAKE_TOOL_EXIT", L"1"}, {L"FAKE_TOOL_STDERR_FILE", (root / "stderr.txt").wstring()}}));
    press(scanButtonCentre);
    EXPECT_TRUE(
        shows(failedState("Windows could not provide the system data: Get-CimInstance : Access denied."),
              wholeClient, "powershell-failed"));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(exitStatus(), "0");
}

TEST_F(e2eEnglish, theCloseButtonDuringTheDiskTestEndsAtOnceAndLeavesNoFile) {
    ASSERT_NO_FATAL_FAILURE(start());
    press(scanButtonCentre);
    const fs::path diskFile = temp / ("tnp-hwtest-" + std::to_string(product->info.dwProcessId) + ".tmp");
    bool seen = false;
    const ULONGLONG end = GetTickCount64() + 60000;
    while (!seen && GetTickCount64() < end) {
        seen = fs::exists(diskFile);
        if (!seen) Sleep(1);
    }
    ASSERT_TRUE(seen) << "the disk test never began";
    press(closeButtonCentre);
    EXPECT_EQ(exitStatus(), "0");
    EXPECT_EQ(leftoverTemporaryFiles(), "");
}

TEST_F(e2eEnglish, wmCloseDuringACheckThatCannotEndEndsTheProcess) {
    // The stand-in floods its output for minutes, so the check stays in its first stage.
    ASSERT_NO_FATAL_FAILURE(start({{L"FAKE_TOOL_FLOOD", L"100000000000"}}));
    press(scanButtonCentre);
    ASSERT_TRUE(shows({true, 2, tr("stage_start"), "", "", nullptr}, buttonsRegion, "running"));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(exitStatus(), "0");
    EXPECT_EQ(leftoverTemporaryFiles(), "");
}

class e2eGerman : public e2eTest {
  protected:
    void SetUp() override {
        if (!modeIs("german"))
            GTEST_SKIP() << "needs LANG=de_DE.UTF-8 with LOCPATH (ctest entry window_e2e_german)";
        ASSERT_TRUE(germanUI) << "this Wine process did not get a German UI language from LANG";
        e2eTest::SetUp();
    }
};

TEST_F(e2eGerman, windowBoxAndReportInGerman) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(shows({}, wholeClient, "initial-german"));
    press(scanButtonCentre);
    ASSERT_TRUE(finishedCheckShown());

    const messageBox box = saveAndCloseBox();
    ASSERT_NE(box.box, nullptr);
    EXPECT_EQ(box.caption, L"Bericht gespeichert");
    const std::string prefix = "Der Bericht wurde gespeichert unter:\n";
    const std::string text = utf8(box.text);
    ASSERT_EQ(text.substr(0, prefix.size()), prefix);
    const std::string report = readBytes(utf16(text.substr(prefix.size())));
    EXPECT_EQ(reportLines(report).at(0), "TONVELO PRO \xE2\x80\x93 " + tr("report_title"));
    EXPECT_NE(tr("report_title"), "Hardware test report");

    measuredValues measured;
    ASSERT_TRUE(parseMeasured(report, measured)) << report;
    const auto record = expectedRecord(document, measured);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(report, buildReportAt(*record, measured.created));

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(exitStatus(), "0");
}

class e2eWithoutGdiplus : public e2eTest {
  protected:
    void SetUp() override {
        if (!modeIs("without-gdiplus"))
            GTEST_SKIP() << "needs WINEDLLOVERRIDES with gdiplus=d (ctest entry window_e2e_without_gdiplus)";
        ASSERT_EQ(logo.logoImage, nullptr) << "GDI+ is still available to this process";
        e2eTest::SetUp();
    }
};

TEST_F(e2eWithoutGdiplus, theWindowOpensWithTheDrawnLogo) {
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(shows({}, wholeClient, "initial-without-gdiplus"));
    // The six bars of the drawn logo, left to right.
    const picture shown = captureClient(window);
    const uint32_t bars[] = {pixelRgb(8, 217, 255),  pixelRgb(36, 124, 255), pixelRgb(120, 76, 255),
                             pixelRgb(255, 44, 168), pixelRgb(255, 123, 25), pixelRgb(255, 213, 31)};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(shown.at(37 + 8 * i, 51), bars[i]) << "bar " << i;
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(exitStatus(), "0");
    EXPECT_EQ(leftoverTemporaryFiles(), "");
}
