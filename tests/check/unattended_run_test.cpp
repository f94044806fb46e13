// A check without a window, run with stand-in steps: what it writes where, and its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "check/check_record.h"
#include "check/pipeline_support.h"
#include "check/scan_state.h"
#include "check/unattended_run.h"
#include "platform/files.h"
#include "scan/inventory_document.h"
#include "support/language_scope.h"

namespace fs = std::filesystem;

namespace {

powerShellOutcome windows11Query() {
    decodeOutcome decoded = decodeInventory(windows11Document);
    return {decoded.ok, decoded.document, decoded.reason};
}

powerShellOutcome failingQuery() {
    return {false, {}, "Windows could not provide the system data: Get-CimInstance : Access denied."};
}

scanSteps stepsWith(powerShellOutcome (*collect)()) {
    scanSteps steps = fastSteps();
    steps.collect = collect;
    return steps;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class unattendedRun : public testing::Test {
  protected:
    void SetUp() override {
        folder = fs::path(temporaryDirectory()) / ("tnp-unattended-" + std::to_string(currentProcessId()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::string at(const char* name) const { return (folder / name).string(); }

    // The names in the folder, so that no temporary file can hide.
    std::set<std::string> filesLeft() const {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path folder;
    const languageScope english{false};
};

// The report is the one the window would save (the scan state's report, which saveReport
// writes unchanged), the record is that of the same check, and the status is its level.
TEST_F(unattendedRun, aSuccessfulCheckWritesTheWindowsReportAndTheRecord) {
    commandLineRequest request;
    request.reportPath = at("report.txt");
    request.jsonPath = at("record.json");
    const int status = runUnattendedCheck(request, stepsWith(windows11Query));

    readLock guard(scanState.lock);
    ASSERT_NE(scanState.result, nullptr);
    EXPECT_EQ(status, scanState.result->Level);
    EXPECT_FALSE(scanState.scanning);
    EXPECT_EQ(readFile(request.reportPath), scanState.report);
    EXPECT_EQ(scanState.report.rfind("TONVELO PRO \xE2\x80\x93 ", 0), 0u);
    EXPECT_EQ(readFile(request.jsonPath), checkRecordJson(scanState.result.get(), "", scanState.finishedAt));
    EXPECT_EQ(filesLeft(), (std::set<std::string>{"report.txt", "record.json"}));
}

TEST_F(unattendedRun, aFailedCheckWritesItsFailureAndEndsWith10) {
    commandLineRequest request;
    request.reportPath = at("report.txt");
    request.jsonPath = at("record.json");
    EXPECT_EQ(runUnattendedCheck(request, stepsWith(failingQuery)), exitCheckFailed);
    EXPECT_EQ(readFile(request.reportPath),
              "Hardware check failed: Windows could not provide the system data: Get-CimInstance : Access "
              "denied.\r\n");
    readLock guard(scanState.lock);
    EXPECT_EQ(readFile(request.jsonPath),
              checkRecordJson(nullptr, scanState.errorText, scanState.finishedAt));
}

TEST_F(unattendedRun, writesOnlyTheOutputsAsked) {
    commandLineRequest jsonOnly;
    jsonOnly.jsonPath = at("record.json");
    EXPECT_EQ(runUnattendedCheck(jsonOnly, stepsWith(failingQuery)), exitCheckFailed);
    EXPECT_EQ(filesLeft(), std::set<std::string>{"record.json"});

    fs::remove(folder / "record.json");
    commandLineRequest reportOnly;
    reportOnly.reportPath = at("report.txt");
    EXPECT_EQ(runUnattendedCheck(reportOnly, stepsWith(failingQuery)), exitCheckFailed);
    EXPECT_EQ(filesLeft(), std::set<std::string>{"report.txt"});
}

// An output that cannot be written gives 11 and leaves nothing at its place; the other
// output is still written.
TEST_F(unattendedRun, anOutputThatCannotBeWrittenGives11AndLeavesNothing) {
    fs::create_directories(folder / "a-folder");
    struct row {
        const char* report;
        const char* json;
        std::set<std::string> left;
    };
    const row rows[] = {
        {"missing-folder/report.txt", "record.json", {"a-folder", "record.json"}},
        {"report.txt", "a-folder", {"a-folder", "report.txt"}},
        {"missing-folder/report.txt", "missing-folder/record.json", {"a-folder"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.report) + " " + r.json);
        commandLineRequest request;
        request.reportPath = joinPath(folder.string(), r.report);
        request.jsonPath = joinPath(folder.string(), r.json);
        for (powerShellOutcome (*query)() : {windows11Query, failingQuery}) {
            EXPECT_EQ(runUnattendedCheck(request, stepsWith(query)), exitOutputNotWritten);
            EXPECT_EQ(filesLeft(), r.left);
            EXPECT_TRUE(fs::is_empty(folder / "a-folder"));
        }
        for (const std::string& name : r.left)
            if (name != "a-folder") fs::remove(folder / name);
    }
}

} // namespace
