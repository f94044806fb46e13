/*
 * Checks how a report file is named from a local time, which folder it goes to and which bytes end
 * up on disk. The fixture gives a test its own home folder and a fixed time, so the complete path
 * can be predicted and compared. Folders go into reportFolder and writeReportFile as UTF-8 text,
 * and two small helpers convert between such text and fs::path. The last test passes in its own
 * Desktop lookup, whose answer and call count live in namespace variables that are set anew for
 * each row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "evaluation/report_file.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

std::string textOf(const fs::path& path) {
    // u8string gives UTF-8 on every platform, while string() would use the native narrow encoding
    // on Windows. char8_t and char are different types, hence the copy through iterators.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path pathOf(const std::string& text) {
    // The way back from textOf: the bytes go in as char8_t, because Windows would read a plain
    // std::string in its native narrow encoding.
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string readAll(const fs::path& path) {
    // Binary mode keeps CR LF as two bytes on Windows too, so comparisons see what was really
    // written.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh, empty home folder per test, removed afterwards.
class reportFileTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep tests that run at the same time in separate
        // processes out of each other's folder.
        home = fs::temp_directory_path() /
               (std::string("tnp-report-file-") + info->name() + "-" + std::to_string(currentProcessId()));
        // Process ids are reused, so a folder left by an earlier run could still be here.
        fs::remove_all(home);
        fs::create_directories(home);
    }
    void TearDown() override {
        // With an error_code a failed removal doesn't throw, so cleaning up can't fail a test.
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    std::string homeText() const { return textOf(home); }

    fs::path home;
    // One-digit month, day, hour, minute and second: the file name must pad them, giving
    // 20240305-070809.
    const localTime when{2024, 3, 5, 7, 8, 9};
};

} // namespace

TEST(reportFileName, usesTheLocalTimeWithLeadingZeros) {
    struct row {
        localTime time;
        const char* name;
    };
    const row rows[] = {
        {{2024, 3, 5, 7, 8, 9}, "Tonvelo-Pro-Hardwaretest-20240305-070809.txt"},
        {{2025, 12, 31, 23, 59, 59}, "Tonvelo-Pro-Hardwaretest-20251231-235959.txt"},
        {{2030, 1, 1, 0, 0, 0}, "Tonvelo-Pro-Hardwaretest-20300101-000000.txt"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(reportFileName(r.time), r.name);
    }
    EXPECT_EQ(reportTimeStamp({2024, 3, 5, 7, 8, 9}), "20240305-070809");
}

TEST_F(reportFileTest, goesToTheDesktopFolderWhenThereIsOne) {
    fs::create_directory(home / "Desktop");
    EXPECT_EQ(reportFolder(homeText()), joinPath(homeText(), "Desktop"));

    // A hex escape runs on as long as hex digits follow; the blank after \x93 and the g after \xA4
    // end it here.
    const std::string report = "TONVELO PRO \xE2\x80\x93 Hardwaretest-Bericht\r\nDatentr\xC3\xA4ger: 1\r\n";
    const reportFileOutcome outcome = writeReportFile(report, homeText(), when);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.path,
              joinPath(joinPath(homeText(), "Desktop"), "Tonvelo-Pro-Hardwaretest-20240305-070809.txt"));
    EXPECT_EQ(readAll(pathOf(outcome.path)), report); // bytes unchanged: CR LF, UTF-8, no BOM
}

TEST_F(reportFileTest, goesToTheHomeFolderWithoutADesktopDirectory) {
    // Missing, or a file of that name instead of a folder.
    for (bool desktopFile : {false, true}) {
        SCOPED_TRACE(desktopFile ? "Desktop is a file" : "no Desktop");
        // The temporary stream closes at the end of this statement, so the file exists before
        // reportFolder looks. The pass without a Desktop has to come first, since both passes
        // share one home.
        if (desktopFile) std::ofstream(home / "Desktop") << "x";
        EXPECT_EQ(reportFolder(homeText()), homeText());
        const reportFileOutcome outcome = writeReportFile("report\r\n", homeText(), when);
        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(outcome.path, joinPath(homeText(), "Tonvelo-Pro-Hardwaretest-20240305-070809.txt"));
        EXPECT_EQ(readAll(pathOf(outcome.path)), "report\r\n");
    }
}

TEST_F(reportFileTest, aSecondSaveInTheSameSecondReplacesTheFirst) {
    // The first text is longer on purpose, 28 bytes against 8: writing over it without truncating
    // would leave its tail behind the second.
    ASSERT_EQ(writeReportFile("a much longer first report\r\n", homeText(), when).error, "");
    const reportFileOutcome second = writeReportFile("second\r\n", homeText(), when);
    ASSERT_EQ(second.error, "");
    EXPECT_EQ(readAll(pathOf(second.path)), "second\r\n");
    // One entry in the folder means neither a second, renamed report nor a temporary file stays
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 1);
}

TEST_F(reportFileTest, aFolderThatCannotTakeTheFileGivesTheOperatingSystemsReason) {
    const std::string missingHome = joinPath(homeText(), "gone");
    const reportFileOutcome outcome = writeReportFile("report\r\n", missingHome, when);
    // The path is filled in even when writing fails, and the missing folder isn't created.
    EXPECT_EQ(outcome.path, joinPath(missingHome, "Tonvelo-Pro-Hardwaretest-20240305-070809.txt"));
    const std::string prefix = "open " + outcome.path + ": ";
    // Only the prefix is compared, because the reason after it is worded by the operating system;
    // it just must not be empty.
    ASSERT_GT(outcome.error.size(), prefix.size()) << outcome.error;
    EXPECT_EQ(outcome.error.substr(0, prefix.size()), prefix);
    EXPECT_FALSE(fs::exists(pathOf(outcome.path)));
}

TEST_F(reportFileTest, anEmptyHomeWritesTheBareNameIntoTheWorkingDirectory) {
    const fs::path before = fs::current_path();
    fs::current_path(home);
    const reportFileOutcome outcome = writeReportFile("report\r\n", "", when);
    // The working directory belongs to the whole process. It is put back before the checks and
    // before TearDown, as Windows doesn't remove a folder that is some process's working
    // directory.
    fs::current_path(before);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.path, "Tonvelo-Pro-Hardwaretest-20240305-070809.txt");
    EXPECT_EQ(readAll(home / outcome.path), "report\r\n");
}

namespace {

// The Desktop known folder the platform would name, and how often it was asked.
std::string knownDesktopAnswer;
int knownDesktopAsked = 0;
std::string knownDesktop() {
    ++knownDesktopAsked;
    return knownDesktopAnswer;
}

} // namespace

TEST_F(reportFileTest, theDesktopKnownFolderStandsInOnlyForAMissingHomeDesktop) {
    enum class desktop { folder, missing, file };
    enum class known { folder, missing, file, none };
    struct row {
        const char* label;
        desktop homeDesktop;
        known knownFolder;
        const char* expected; // "desktop", "known" or "home"
        int asked;
    } rows[] = {
        {"home Desktop there: nothing changes, nobody asked", desktop::folder, known::folder, "desktop", 0},
        {"home Desktop missing: the known folder", desktop::missing, known::folder, "known", 1},
        {"home Desktop a file: the known folder", desktop::file, known::folder, "known", 1},
        {"known folder missing too: the home folder", desktop::missing, known::missing, "home", 1},
        {"known folder a file: the home folder", desktop::missing, known::file, "home", 1},
        {"no known folder: the home folder", desktop::missing, known::none, "home", 1},
    };
    int index = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        // Every row gets a numbered home, so a Desktop made for one row can't be found by the
        // next.
        const fs::path rowHome = home / std::to_string(index++);
        const fs::path moved = rowHome / "OneDrive" / "Desktop";
        fs::create_directories(rowHome / "OneDrive");
        if (r.homeDesktop == desktop::folder) fs::create_directory(rowHome / "Desktop");
        if (r.homeDesktop == desktop::file) std::ofstream(rowHome / "Desktop") << "x";
        if (r.knownFolder == known::folder) fs::create_directory(moved);
        if (r.knownFolder == known::file) std::ofstream(moved) << "x";
        knownDesktopAnswer = r.knownFolder == known::none ? "" : textOf(moved);
        // Reset per row, because the count below is for a single reportFolder call.
        knownDesktopAsked = 0;

        const std::string expected = std::string(r.expected) == "desktop"
                                         ? joinPath(textOf(rowHome), "Desktop")
                                     : std::string(r.expected) == "known" ? textOf(moved)
                                                                          : textOf(rowHome);
        EXPECT_EQ(reportFolder(textOf(rowHome), knownDesktop), expected);
        // Must stay ahead of writeReportFile, which is given the same lookup and could raise the
        // count. Zero in the first row shows that the lookup is not called when the home has a
        // Desktop folder.
        EXPECT_EQ(knownDesktopAsked, r.asked);
        // Without a lookup only the home's own Desktop counts; in the other rows the answer is the
        // home folder, even where a known folder exists.
        EXPECT_EQ(reportFolder(textOf(rowHome)),
                  r.homeDesktop == desktop::folder ? expected : textOf(rowHome))
            << "without a known folder as before";

        const reportFileOutcome outcome = writeReportFile("report\r\n", textOf(rowHome), when, knownDesktop);
        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(outcome.path, joinPath(expected, "Tonvelo-Pro-Hardwaretest-20240305-070809.txt"));
        EXPECT_EQ(readAll(pathOf(outcome.path)), "report\r\n");
    }
}
