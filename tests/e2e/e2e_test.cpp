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
#include "evaluation/report.h"
#include "evaluation/report_file.h"
#include "platform/files.h"
#include "platform/ui_language.h"
#include "product_process.h"
#include "render/fonts.h"
#include "render/logo.h"
#include "scan/inventory_document.h"
#include "screen_picture.h"
#include "text/catalogue.h"
#include "text/format.h"

namespace fs = std::filesystem;

namespace {

constexpr wchar_t windowClass[] = L"TonveloProHardwareTestWindow";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

localTime now() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

// Every time stamp from first to last, second by second.
std::vector<std::string> stampsBetween(const localTime& first, const localTime& last) {
    auto toFileTime = [](const localTime& t) {
        SYSTEMTIME s{WORD(t.year),   WORD(t.month),  0, WORD(t.day), WORD(t.hour),
                     WORD(t.minute), WORD(t.second), 0};
        FILETIME f;
        SystemTimeToFileTime(&s, &f);
        return (uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime;
    };
    std::vector<std::string> stamps;
    for (uint64_t at = toFileTime(first); at <= toFileTime(last); at += 10'000'000) {
        FILETIME f{DWORD(at), DWORD(at >> 32)};
        SYSTEMTIME s;
        FileTimeToSystemTime(&f, &s);
        stamps.push_back(reportTimeStamp({s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond}));
    }
    return stamps;
}

std::vector<std::string> reportLines(const std::string& report) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(report.substr(start, end - start));
    return lines;
}

// What the check measured and when it ended: the parts of a report that depend on the moment.
struct measuredValues {
    double cpu = 0, memory = 0, write = 0, read = 0;
    localTime created;
};

bool parseMeasured(const std::string& report, measuredValues& m) {
    const std::vector<std::string> lines = reportLines(report);
    if (lines.size() < 21) return false;
    std::smatch match;
    if (!std::regex_search(lines[2], match, std::regex(R"((\d\d)\.(\d\d)\.(\d{4}) (\d\d):(\d\d):(\d\d)$)")))
        return false;
    m.created = {std::stoi(match[3]), std::stoi(match[2]), std::stoi(match[1]),
                 std::stoi(match[4]), std::stoi(match[5]), std::stoi(match[6])};
    if (!std::regex_search(lines[18], match, std::regex(R"((\d+\.\d\d) GOPS$)"))) return false;
    m.cpu = std::stod(match[1]);
    if (!std::regex_search(lines[19], match, std::regex(R"((\d+\.\d\d) GB/s$)"))) return false;
    m.memory = std::stod(match[1]);
    if (!std::regex_search(lines[20], match, std::regex(R"((\d+) MB/s .* (\d+) MB/s .*$)"))) return false;
    m.write = std::stod(match[1]);
    m.read = std::stod(match[2]);
    return true;
}

// The record the product's pipeline makes from the document, with the measured values put in
// place of this process's own tests.
std::string documentForSteps;
measuredValues measuredForSteps;
powerShellOutcome documentQuery() {
    decodeOutcome decoded = decodeInventory(documentForSteps);
    return {decoded.ok, decoded.document, decoded.ok ? "" : decoded.reason};
}
double measuredCpu() {
    return measuredForSteps.cpu;
}
double measuredMemory() {
    return measuredForSteps.memory;
}
diskRates measuredDisk() {
    return {measuredForSteps.write, measuredForSteps.read};
}

std::shared_ptr<const HardwareResult> expectedRecord(const std::string& document, const measuredValues& m) {
    documentForSteps = document;
    measuredForSteps = m;
    scanSteps steps;
    steps.collect = documentQuery;
    steps.cpu = measuredCpu;
    steps.memory = measuredMemory;
    steps.disk = measuredDisk;
    return runFullScan(steps).result;
}

shownState failedState(const std::string& error) {
    return {false, 100, tr("failed"), error, "", nullptr};
}

// Painting, fonts and the logo of this process, as the product sets them up.
class paintingEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        detectGermanUI();
        initGDIPlusAndLogo();
        createFonts();
    }
    void TearDown() override {
        deleteFonts();
        shutdownGDIPlus();
    }
};
const auto* const painting = testing::AddGlobalTestEnvironment(new paintingEnvironment);

// One product run with its own home, desktop and temporary folder.
class e2eTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() /
               (std::string("tnp-e2e-") + std::to_string(GetCurrentProcessId()) + "-" + info->name());
        fs::remove_all(root);
        home = root / "home";
        temp = root / "temp";
        fs::create_directories(home / "Desktop");
        fs::create_directories(temp);
        document = readFile(windowsPathOfUnixPath(TONVELO_E2E_DOCUMENT));
        ASSERT_FALSE(document.empty());
        writeFile(root / "stdout.txt", document);
    }

    void TearDown() override {
        if (HasFailure()) {
            std::printf("kept for a look: %s\n", utf8(root.wstring()).c_str());
            return;
        }
        product.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Starts the product with the document stand-in and waits for its first picture.
    void start(std::map<std::wstring, std::wstring> variables = {}) {
        productOptions options;
        options.workingDirectory = root;
        options.pathFirst = windowsPathOfUnixPath(TONVELO_E2E_STANDINS);
        options.environment = {
            {L"USERPROFILE", home.wstring()},
            {L"TEMP", temp.wstring()},
            {L"TMP", temp.wstring()},
            {L"FAKE_TOOL_STDOUT_FILE", (root / "stdout.txt").wstring()},
            {L"FAKE_TOOL_RUN_LOG", (root / "runs.txt").wstring()},
        };
        for (const auto& [name, value] : variables)
            options.environment[name] = value;
        std::string error;
        ASSERT_TRUE(startProduct(*product, windowsPathOfUnixPath(TONVELO_E2E_PRODUCT), options, error))
            << error;
        window = waitForWindow(*product, windowClass, 30000);
        ASSERT_NE(window, nullptr) << "the window did not appear";
        const picture first = captureClient(window);
        W = first.W;
        H = first.H;
        ASSERT_GT(W, 600);
        ASSERT_GT(H, 600);
    }

    // Waits until the region shows what state paints there; on a timeout keeps both pictures.
    ::testing::AssertionResult shows(const shownState& state, RECT (*region)(const picture&),
                                     const char* what, const std::vector<RECT>& holes = {},
                                     DWORD timeoutMs = 30000) {
        const picture expected = paintExpected(state, W, H);
        const RECT area = region(expected);
        picture shown;
        int64_t differing = 0;
        const ULONGLONG end = GetTickCount64() + timeoutMs;
        do {
            movePointer(window, 1, 1); // nothing hovered, as in the expected picture
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            shown = captureClient(window);
            differing = differingPixels(shown, expected, area, holes);
            if (differing == 0) return ::testing::AssertionSuccess();
        } while (GetTickCount64() < end);
        saveBitmap(shown, root / (std::string(what) + "-shown.bmp"));
        saveBitmap(expected, root / (std::string(what) + "-expected.bmp"));
        return ::testing::AssertionFailure()
               << what << ": " << differing << " pixels differ (pictures in " << utf8(root.wstring()) << ")";
    }

    void press(POINT (*button)(const picture&)) {
        picture size;
        size.W = W;
        size.H = H;
        const POINT at = button(size);
        pressButton(window, at.x, at.y);
    }

    int powerShellRuns() const {
        const std::string log = readFile(root / "runs.txt");
        return int(std::count(log.begin(), log.end(), '\n'));
    }

    // Presses "Save report" and returns the message box it brings, already closed.
    messageBox saveAndCloseBox() {
        press(saveButtonCentre);
        messageBox box = waitForMessageBox(*product, 15000);
        if (box.box != nullptr) closeMessageBox(box);
        // Wait until the box is gone, so that the next one cannot be confused with it.
        for (int i = 0; i < 200 && IsWindow(box.box); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return box;
    }

    // A successful check that the window has taken in: the finished progress panel and the
    // enabled save button (their look does not depend on the record's content).
    ::testing::AssertionResult finishedCheckShown() {
        const shownState finished{false, 100,      tr("finished"),
                                  "",    "report", std::make_shared<HardwareResult>()};
        ::testing::AssertionResult progress = shows(finished, progressRegion, "finished-progress", {}, 60000);
        if (!progress) return progress;
        return shows(finished, buttonsRegion, "finished-buttons", {}, 5000);
    }

    // The product's exit status once it has ended, or "still running" after 15 s.
    std::string exitStatus() const {
        const std::optional<DWORD> status = waitForExit(*product, 15000);
        return status ? std::to_string(*status) : "still running";
    }

    // Names of the files left in the product's temporary folder, blank-separated.
    std::string leftoverTemporaryFiles() const {
        std::string names;
        for (const fs::directory_entry& entry : fs::directory_iterator(temp)) {
            if (!names.empty()) names += ' ';
            names += utf8(entry.path().filename().wstring());
        }
        return names;
    }

    fs::path root, home, temp;
    std::string document;
    std::unique_ptr<productProcess> product = std::make_unique<productProcess>();
    HWND window = nullptr;
    int32_t W = 0, H = 0;
};

bool modeIs(const char* mode) {
    return environment("TONVELO_E2E_MODE") == mode;
}

} // namespace

class e2eEnglish : public e2eTest {
  protected:
    void SetUp() override {
        if (!environment("TONVELO_E2E_MODE").empty()) GTEST_SKIP() << "runs in the default environment only";
        e2eTest::SetUp();
    }

    // Saves the report: the success box names a file in folder whose name carries the time of
    // saving, and the file holds exactly the report.
    fs::path saveExpectingFileIn(const fs::path& folder, const std::string& report) {
        const localTime before = now();
        const messageBox box = saveAndCloseBox();
        const localTime after = now();
        EXPECT_NE(box.box, nullptr) << "no message box";
        EXPECT_EQ(box.owner, window);
        EXPECT_EQ(box.caption, L"Report saved");
        const std::string prefix = "The report was saved to:\n";
        const std::string text = utf8(box.text);
        EXPECT_EQ(text.substr(0, prefix.size()), prefix);
        const std::string path = text.substr(std::min(prefix.size(), text.size()));
        bool named = false;
        for (const std::string& stamp : stampsBetween(before, after))
            named = named ||
                    path == joinPath(utf8(folder.wstring()), "Tonvelo-Pro-Hardwaretest-" + stamp + ".txt");
        EXPECT_TRUE(named) << path;
        if (!report.empty()) {
            EXPECT_EQ(readFile(utf16(path)), report);
        }
        return utf16(path);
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
        writeFile(root / "stdout.txt", f.output);
        press(scanButtonCentre);
        // Status line with the error, default cards, initial result texts, save disabled.
        ASSERT_TRUE(shows(failedState(f.error), wholeClient, "failed"));
    }

    // A new check clears the failure at once: placeholder cards "Checking", running result
    // panel, "Check in progress …" and a disabled save button, with the bar moving.
    writeFile(root / "stdout.txt", document);
    press(scanButtonCentre);
    const shownState running{true, 2, tr("stage_start"), "", "", nullptr};
    EXPECT_TRUE(shows(running, cardsRegion, "running-cards", {}, 10000));
    EXPECT_TRUE(shows(running, summaryRegion, "running-summary", {}, 10000));
    EXPECT_TRUE(shows(running, buttonsRegion, "running-buttons", {}, 10000));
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
    const std::string report = readFile(onDesktop);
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
    const localTime before = now();
    const messageBox box = saveAndCloseBox();
    const localTime after = now();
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
    writeFile(root / "stderr.txt", "   Get-CimInstance : Access denied. \r\n");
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
    ASSERT_TRUE(shows({true, 2, tr("stage_start"), "", "", nullptr}, buttonsRegion, "running", {}, 10000));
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
    const std::string report = readFile(utf16(text.substr(prefix.size())));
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
