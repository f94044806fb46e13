// The shared ground of the end-to-end tests: a product run with its own home, desktop and
// temporary folder, a Desktop known folder that does not exist, and the PowerShell stand-in
// first on PATH, pictures the window should show, and the helpers that read what the product
// wrote.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "check/scan_state.h"
#include "expected_record.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/local_time.h"
#include "product_process.h"
#include "scan/adapter_memory.h"
#include "scan/hardware_result.h"
#include "screen_picture.h"
#include "support/registry_value.h"
#include "support/test_files.h"
#include "text/catalogue.h"

inline constexpr wchar_t windowClass[] = L"TonveloProHardwareTestWindow";

// Every time stamp from first to last, second by second.
std::vector<std::string> stampsBetween(const localTime& first, const localTime& last);
std::vector<std::string> reportLines(const std::string& report);
// The index of the report's first measured line (the CPU test), below the benchmarks heading;
// the number of lines when there is no such heading.
size_t firstBenchmarkLine(const std::vector<std::string>& lines);

bool parseMeasured(const std::string& report, measuredValues& m);
// A failed check as the window shows it, with the kind of failure the product gives that error.
shownState failedState(const std::string& error);

// True when the test program runs in the environment TONVELO_E2E_MODE names.
bool modeIs(const char* mode);

namespace e2e_fs = std::filesystem;

struct savedReportBox {
    messageBox box;
    std::string path; // the file the box names
};

// Waits up to timeoutMs until the window, with the pointer moved off every button (nothing
// hovered, as in an expected picture), shows in area what expected holds there, leaving out the
// holes; looks again every pollMs. On a timeout keeps both pictures in folder, named after what.
inline ::testing::AssertionResult waitForPicture(HWND window, const picture& expected, const RECT& area,
                                                 const std::vector<RECT>& holes, DWORD timeoutMs, int pollMs,
                                                 const e2e_fs::path& folder, const char* what) {
    picture shown;
    int64_t differing = 0;
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    do {
        movePointer(window, 1, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
        shown = captureClient(window);
        differing = differingPixels(shown, expected, area, holes);
        if (differing == 0) return ::testing::AssertionSuccess();
    } while (GetTickCount64() < end);
    saveBitmap(shown, folder / (std::string(what) + "-shown.bmp"));
    saveBitmap(expected, folder / (std::string(what) + "-expected.bmp"));
    return ::testing::AssertionFailure()
           << what << ": " << differing << " pixels differ (pictures in " << utf8(folder.wstring()) << ")";
}

// One product run with its own home, desktop and temporary folder. The prefix's Desktop known
// folder, where the report goes when %USERPROFILE%\Desktop is missing, is pointed at a folder
// that does not exist (root\known-desktop) until the test ends, so that without a desktop
// folder the report goes to the home folder; a test may create that folder or point it elsewhere.
class e2eTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        root = e2e_fs::temp_directory_path() /
               (std::string("tnp-e2e-") + std::to_string(GetCurrentProcessId()) + "-" + info->name());
        e2e_fs::remove_all(root);
        home = root / "home";
        temp = root / "temp";
        e2e_fs::create_directories(home / "Desktop");
        e2e_fs::create_directories(temp);
        knownDesktop = std::make_unique<scopedRegistryValue>(
            HKEY_CURRENT_USER, userShellFoldersKey, L"Desktop",
            registryValue::text((root / "known-desktop").wstring(), REG_EXPAND_SZ));
        ASSERT_TRUE(knownDesktop->set());
        document = readBytes(windowsPathOfUnixPath(TONVELO_E2E_DOCUMENT));
        ASSERT_FALSE(document.empty());
        writeBytes(root / "stdout.txt", document);
    }

    void TearDown() override {
        knownDesktop.reset();
        if (HasFailure()) {
            std::printf("kept for a look: %s\n", utf8(root.wstring()).c_str());
            return;
        }
        product.reset();
        std::error_code ignored;
        e2e_fs::remove_all(root, ignored);
    }

    // Starts the product with the document stand-in and waits for its first picture.
    void start(std::map<std::wstring, std::wstring> variables = {}) {
        productOptions options = standinRunOptions(root, home, temp);
        for (const auto& [name, value] : variables)
            options.environment[name] = value;
        std::string error;
        ASSERT_TRUE(startProduct(*product, productExe, options, error)) << error;
        window = waitForWindow(*product, windowClass, busyMachineWaitMs);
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
                                     DWORD timeoutMs = busyMachineWaitMs) {
        const picture expected = paintExpected(state, W, H);
        return waitForPicture(window, expected, region(expected), holes, timeoutMs, 30, root, what);
    }

    void press(POINT (*button)(const picture&)) {
        picture size;
        size.W = W;
        size.H = H;
        const POINT at = button(size);
        pressButton(window, at.x, at.y);
    }

    int powerShellRuns() const {
        const std::string log = readBytes(root / "runs.txt");
        return int(std::count(log.begin(), log.end(), '\n'));
    }

    // Presses "Save report" and returns the message box it brings, already closed.
    messageBox saveAndCloseBox() {
        press(saveButtonCentre);
        messageBox box = waitForMessageBox(*product, busyMachineWaitMs);
        if (box.box != nullptr) closeMessageBox(box);
        // Wait until the box is gone, so that the next one cannot be confused with it.
        waitUntilGone(box.box);
        return box;
    }

    // Presses "Save report" and expects the success box naming a file in folder whose name
    // carries the time of saving.
    savedReportBox saveExpectingBoxFor(const e2e_fs::path& folder) {
        const localTime before = currentLocalTime();
        savedReportBox saved{saveAndCloseBox(), {}};
        const localTime after = currentLocalTime();
        EXPECT_NE(saved.box.box, nullptr) << "no message box";
        EXPECT_EQ(saved.box.caption, L"Report saved") << utf8(saved.box.text);
        const std::string prefix = "The report was saved to:\n";
        const std::string text = utf8(saved.box.text);
        EXPECT_EQ(text.substr(0, prefix.size()), prefix);
        saved.path = text.substr(std::min(prefix.size(), text.size()));
        bool named = false;
        for (const std::string& stamp : stampsBetween(before, after))
            named = named || saved.path == joinPath(utf8(folder.wstring()),
                                                    "Tonvelo-Pro-Hardwaretest-" + stamp + ".txt");
        EXPECT_TRUE(named) << saved.path;
        return saved;
    }

    // A successful check that the window has taken in: the finished progress panel and the
    // enabled save button (their look does not depend on the record's content).
    ::testing::AssertionResult finishedCheckShown() {
        const shownState finished{false, 100,      tr("finished"),
                                  "",    "report", std::make_shared<HardwareResult>()};
        ::testing::AssertionResult progress = shows(finished, progressRegion, "finished-progress");
        if (!progress) return progress;
        return shows(finished, buttonsRegion, "finished-buttons");
    }

    // The product's exit status once it has ended, or "still running" after the busy machine's wait.
    std::string exitStatus() const {
        const std::optional<DWORD> status = waitForExit(*product, busyMachineWaitMs);
        return status ? std::to_string(*status) : "still running";
    }

    // Names of the files left in the product's temporary folder, blank-separated.
    std::string leftoverTemporaryFiles() const {
        std::string names;
        for (const e2e_fs::directory_entry& entry : e2e_fs::directory_iterator(temp)) {
            if (!names.empty()) names += ' ';
            names += utf8(entry.path().filename().wstring());
        }
        return names;
    }

    // The program start() runs: the product as built, or a copy a test has put elsewhere.
    std::wstring productExe = windowsPathOfUnixPath(TONVELO_E2E_PRODUCT);
    e2e_fs::path root, home, temp;
    std::unique_ptr<scopedRegistryValue> knownDesktop;
    std::string document;
    std::unique_ptr<productProcess> product = std::make_unique<productProcess>();
    HWND window = nullptr;
    int32_t W = 0, H = 0;
};
