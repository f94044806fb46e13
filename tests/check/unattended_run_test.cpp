// A check without a window, run with stand-in steps: what it writes where, and its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "check/check_record.h"
#include "check/pipeline_support.h"
#include "check/scan_state.h"
#include "check/unattended_run.h"
#include "platform/files.h"
#include "scan/inventory_document.h"
#include "support/language_scope.h"
#include "support/stream_capture.h"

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
        fs::remove_all(folder.string() + "-streams", ignored);
    }

    std::string at(const char* name) const { return (folder / name).string(); }

    // The process's streams go to files in a folder beside the outputs, so that the outputs'
    // folder holds only what the run wrote.
    fs::path streams() const {
        const fs::path path = folder.string() + "-streams";
        fs::create_directories(path);
        return path;
    }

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
    EXPECT_EQ(readFile(request.jsonPath), checkRecordJson(scanState.result.get(), "", scanState.finishedAt,
                                                          reportWriteOutcome{true, true, ""}));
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
    EXPECT_EQ(readFile(request.jsonPath), checkRecordJson(nullptr, scanState.errorText, scanState.finishedAt,
                                                          reportWriteOutcome{true, true, ""}));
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

// The command lines of a script, each with its exit status, its line on standard error and
// what it writes where. A command line without /report and /json opens the window (status 12
// after it, end to end under Wine): here its line is checked.
TEST_F(unattendedRun, commandLinesGiveTheirStatusTheirLineAndTheirOutputs) {
    const std::string report = at("report.txt"), record = at("record.json"),
                      missing = at("missing/report.txt");
    const std::string notWritten = "The report could not be written: " + missing + ": ";
    const std::string checkError = failingQuery().error;
    // What each output holds: nothing, the report, the record, or the line a failed check writes.
    enum class holds { nothing, report, record, failure };
    struct row {
        std::vector<std::string> args;
        powerShellOutcome (*query)();
        int status;           // -1: the window opens (its end gives 12)
        std::string line;     // the whole of standard error, without its CR LF; a prefix for "…"
        holds standardOutput; // what the standard output stream received
        std::set<std::string> files;
        std::function<void(const nlohmann::json&)> checkRecord;
    };
    const auto reportWritten = [](bool written) {
        return [written](const nlohmann::json& json) { EXPECT_EQ(json["reportWritten"], written); };
    };
    const std::string notUnderstood =
        "/bogus: not understood; expected /report, /json, /lang, /timeout or /?";
    const row rows[] = {
        // The command lines of a script that a management tool used to count as level 2.
        {{"/bogus"}, windows11Query, -1, notUnderstood, holds::nothing, {}},
        {{"/json", record, "/bogus"}, windows11Query, 12, notUnderstood, holds::nothing, {}},
        {{"/report"},
         windows11Query,
         12,
         "/report: expected a path, or - for standard output",
         holds::nothing,
         {}},
        {{"/lang", "fr", "/json", record},
         windows11Query,
         12,
         "/lang fr: expected de or en",
         holds::nothing,
         {}},
        {{"/json", record, "/json", record},
         windows11Query,
         12,
         "/json: given twice; expected once",
         holds::nothing,
         {}},
        {{"--json=" + record},
         windows11Query,
         12,
         "--json=" + record + ": not understood; expected the value as the next argument: --json " + record,
         holds::nothing,
         {}},
        {{"/report", "-", "/json", "-"},
         windows11Query,
         12,
         "/json -: expected a path; only one output can go to standard output",
         holds::nothing,
         {}},
        {{"/json", record, "/timeout", "0"},
         windows11Query,
         12,
         "/timeout 0: expected seconds from 1 to 3600",
         holds::nothing,
         {}},
        {{"/json", record, "/timeout", "3601"},
         windows11Query,
         12,
         "/timeout 3601: expected seconds from 1 to 3600",
         holds::nothing,
         {}},
        {{"/timeout", "30"},
         windows11Query,
         -1,
         "/timeout 30: expected together with /report or /json",
         holds::nothing,
         {}},
        // Standard output: one output there, the other one in its file.
        {{"/report", "-", "/json", record},
         windows11Query,
         2,
         "",
         holds::report,
         {"record.json"},
         reportWritten(true)},
        {{"/json", "-", "/timeout", "30"}, windows11Query, 2, "", holds::record, {}},
        {{"/json", "-", "/report", report},
         windows11Query,
         2,
         "",
         holds::record,
         {"report.txt"},
         reportWritten(true)},
        // A failed check: its reason, and both outputs say it too.
        {{"/report", "-", "/json", record},
         failingQuery,
         10,
         checkError,
         holds::failure,
         {"record.json"},
         [&](const nlohmann::json& json) { EXPECT_EQ(json["error"], checkError); }},
        // An output not written: which, where and why; the record still names the reason.
        {{"/report", missing, "/json", "-"},
         windows11Query,
         11,
         notWritten + "…",
         holds::record,
         {},
         [&](const nlohmann::json& json) {
             EXPECT_EQ(json["reportWritten"], false);
             EXPECT_EQ(json["reportError"].get<std::string>().substr(0, notWritten.size()), notWritten);
         }},
        {{"/report", missing, "/json", record},
         failingQuery,
         11,
         checkError + "\r\n" + notWritten + "…",
         holds::nothing,
         {"record.json"},
         reportWritten(false)},
    };
    for (const row& r : rows) {
        std::vector<std::string> args = {"t.exe"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        SCOPED_TRACE(testing::PrintToString(r.args));
        const commandLineRequest request = parseCommandLine(args);
        EXPECT_EQ(request.unattended, r.status != -1);
        int status = -1;
        std::string output, error;
        {
            streamCapture capture(streams().string());
            if (request.unattended) {
                status = runUnattendedCheck(request, stepsWith(r.query));
            } else {
                writeErrorLine(commandLineFaultText(request));
            }
            output = capture.output();
            error = capture.error();
        }
        EXPECT_EQ(status, r.status);
        if (r.line.empty()) {
            EXPECT_EQ(error, "");
        } else if (r.line.substr(r.line.size() - 3) == "…") {
            // The system's reason follows, in the system's words.
            const std::string prefix = r.line.substr(0, r.line.size() - 3);
            EXPECT_EQ(error.substr(0, prefix.size()), prefix) << error;
            EXPECT_GT(error.size(), prefix.size() + 2) << error;
            EXPECT_EQ(error.find("\r\n", prefix.size()), error.size() - 2) << "one line each: " << error;
        } else {
            EXPECT_EQ(error, r.line + "\r\n");
        }
        switch (r.standardOutput) {
        case holds::nothing:
            EXPECT_EQ(output, "");
            break;
        case holds::report: {
            const readLock guard(scanState.lock);
            EXPECT_EQ(output, scanState.report);
            break;
        }
        case holds::failure:
            EXPECT_EQ(output, failureReport(checkError));
            break;
        case holds::record: {
            EXPECT_EQ(output.substr(0, 1), "{") << "no byte-order mark";
            const nlohmann::json json = nlohmann::json::parse(output, nullptr, false);
            ASSERT_FALSE(json.is_discarded()) << output;
            if (r.checkRecord) r.checkRecord(json);
            break;
        }
        }
        EXPECT_EQ(filesLeft(), r.files);
        if (r.files.count("record.json") && r.checkRecord) {
            const nlohmann::json json = nlohmann::json::parse(readFile(record), nullptr, false);
            ASSERT_FALSE(json.is_discarded());
            r.checkRecord(json);
        }
        for (const std::string& name : r.files)
            fs::remove(folder / name);
    }
}

// A caller that closed standard output (or gave none) gets 11 and the reason; the file output
// is still written.
TEST_F(unattendedRun, aClosedStandardOutputIsAnOutputNotWritten) {
    const commandLineRequest request = parseCommandLine({"t.exe", "/json", "-", "/report", at("report.txt")});
    int status = 0;
    std::string error;
    {
        streamCapture capture(streams().string());
        capture.closeOutput();
        status = runUnattendedCheck(request, stepsWith(windows11Query));
        error = capture.error();
    }
    EXPECT_EQ(status, exitOutputNotWritten);
    const std::string prefix = "The JSON record could not be written: standard output: ";
    EXPECT_EQ(error.substr(0, prefix.size()), prefix) << error;
    EXPECT_GT(error.size(), prefix.size() + 2) << error;
    EXPECT_EQ(filesLeft(), std::set<std::string>{"report.txt"});
}

// In the language of the run.
TEST_F(unattendedRun, theLinesFollowTheLanguageOfTheRun) {
    const languageScope german(true);
    const std::string missing = at("missing/report.txt");
    commandLineRequest request;
    request.reportPath = missing;
    std::string error;
    {
        streamCapture capture(streams().string());
        EXPECT_EQ(runUnattendedCheck(request, stepsWith(windows11Query)), exitOutputNotWritten);
        error = capture.error();
    }
    const std::string prefix = "Der Bericht konnte nicht geschrieben werden: " + missing + ": ";
    EXPECT_EQ(error.substr(0, prefix.size()), prefix) << error;
}

} // namespace
