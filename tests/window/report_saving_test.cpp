/*
 * Checks that saveReport stays silent without a report, and that showMessage hands its texts and
 * owner to the message box intact. A message box blocks its caller until it is closed, so
 * closeNextMessageBox has to be started first, on its own thread, and its future is read after the
 * call returns.
 */
#include <gtest/gtest.h>

#include "test_window.h"

#include <filesystem>

#include "check/scan_state.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "window/report_saving.h"

namespace fs = std::filesystem;

namespace {

std::string textOf(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

using reportSavingTest = windowTest;

TEST_F(reportSavingTest, withoutAReportNothingIsShownOrWritten) {
    const fs::path home =
        fs::temp_directory_path() / ("tnp-save-empty-" + std::to_string(currentProcessId()));
    fs::create_directories(home / "Desktop");
    const auto previous = readEnvironment("USERPROFILE");
    setEnvironment("USERPROFILE", textOf(home));

    // No box is expected, so box.get() waits out the full 1500 ms.
    std::future<messageBoxSeen> box = closeNextMessageBox(1500);
    saveReport();
    const messageBoxSeen seen = box.get();
    setEnvironment("USERPROFILE", previous);

    EXPECT_FALSE(seen.shown);
    EXPECT_TRUE(fs::is_empty(home / "Desktop"));
    // The one entry is Desktop itself, so nothing was written beside it either.
    EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 1);
    fs::remove_all(home);
}

TEST_F(reportSavingTest, messageBoxesCarryUtf8TextsAndTheirOwner) {
    std::future<messageBoxSeen> box = closeNextMessageBox(busyMachineWaitMs);
    showMessage(mainWindow, "Der Bericht wurde gespeichert unter:\nC:\\Benutzer\\J\xC3\xBCrgen\\Bericht.txt",
                "Tonvelo Pro \xE2\x80\x93 Fehler", messageBoxError);
    const messageBoxSeen seen = box.get();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.owner, window);
    EXPECT_EQ(seen.caption, L"Tonvelo Pro \u2013 Fehler");
    EXPECT_EQ(seen.text, L"Der Bericht wurde gespeichert unter:\nC:\\Benutzer\\J\u00FCrgen\\Bericht.txt");
}
