// End-to-end: the real TonveloProHardwareTest.exe started as a script or a management tool
// starts it, with /report, /json and /lang, a private home and temporary folder and the
// PowerShell stand-in first on PATH. Judged by its exit status, the files it writes (compared
// with what the product's own pipeline makes of the same document in this process), the
// windows it creates (none: every top-level window of the process is watched for during the
// whole run) and what it leaves behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "check/check_record.h"
#include "check/unattended_run.h"
#include "evaluation/report.h"
#include "expected_record.h"
#include "platform/environment.h"
#include "product_process.h"
#include "screen_picture.h"
#include "support/test_files.h"
#include "text/catalogue.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        result.push_back(text.substr(start, end - start));
    return result;
}

// The index of the report's first measured line, below the benchmarks heading: the sections
// above it differ in length from PC to PC (a use's limit takes a line).
size_t firstBenchmarkLine(const std::vector<std::string>& lines) {
    const auto heading = std::find(lines.begin(), lines.end(), tr("benchmarks"));
    return heading == lines.end() ? lines.size() : size_t(heading - lines.begin()) + 2;
}

// An inventory document whose level does not depend on the machine running the test: the
// instruction sets (-1 to +1) and DirectX 12 (0 or +1) come from this machine, so each score
// stays clear of the level bounds by that much.
std::string inventoryDocument(const char* caption, int threads, int64_t memoryKiB, const char* gpu,
                              int64_t adapterBytes, int64_t freeDiskBytes, bool npu) {
    return std::string(R"({"OS":{"Caption":")") + caption +
           R"(","Version":"10.0.22631","OSArchitecture":"64-bit","BuildNumber":"22631",)" +
           R"("FreePhysicalMemory":8388608,"TotalVisibleMemorySize":)" + std::to_string(memoryKiB) +
           R"(},"CPU":{"Name":"Test Processor 3000","Cores":)" + std::to_string(threads / 2) +
           R"(,"Threads":)" + std::to_string(threads) + R"(,"MaxClockMHz":3600},"GPUs":[{"Name":")" + gpu +
           R"(","AdapterRAM":)" + std::to_string(adapterBytes) +
           R"(,"DriverVersion":"31.0.101.4502","DriverDate":"20240101000000.000000-000","PNPDeviceID":"PCI\\VEN_1002","Status":"OK"}],)" +
           R"("Disk":{"DeviceID":"C:","FreeSpace":)" + std::to_string(freeDiskBytes) +
           R"(,"Size":1000204886016},"NPUs":[)" +
           (npu ? R"({"Name":"NPU Compute Accelerator Device","Status":"OK"})" : "") + "]}";
}

constexpr int64_t GiB = int64_t(1) << 30;
constexpr int64_t KiBPerGiB = int64_t(1) << 20;

struct levelDocument {
    const char* name;
    std::string document;
    int level;
    const char* noteKey; // a note the check must give, or null
};

const levelDocument levelDocuments[] = {
    // Blocked: 15 GB free disk, however strong the rest (score 18).
    {"blocked",
     inventoryDocument("Microsoft Windows 11 Pro", 24, 64 * KiBPerGiB, "AMD Radeon RX 7900 XTX", 16 * GiB,
                       15 * GiB, true),
     0, "rec_storage"},
    // 2 + 3 + 2 - 1 - 3 + 2 = 5, so 4 to 7.
    {"limited",
     inventoryDocument("Microsoft Windows 10 Home", 12, 16 * KiBPerGiB, "Intel(R) UHD Graphics 620", GiB / 2,
                       120 * GiB, false),
     1, "rec_gpu"},
    // 2 + 2 + 2 + 1 + 3 + 2 = 12, so 11 to 14.
    {"good",
     inventoryDocument("Microsoft Windows 10 Pro", 8, 16 * KiBPerGiB, "AMD Radeon RX 6600", 8 * GiB,
                       100 * GiB, false),
     2, "rec_amd_npu"},
    // 2 + 4 + 3 + 3 + 4 + 2 = 18, so 17 to 20.
    {"excellent",
     inventoryDocument("Microsoft Windows 11 Pro", 16, 32 * KiBPerGiB, "AMD Radeon RX 7900 XTX", 16 * GiB,
                       500 * GiB, true),
     3, nullptr},
};

// ---- What the product's pipeline makes of a document, in this process ---------------------------

// The figures the product measured, from its record's hardware object.
measuredValues measuredIn(const json& hardware) {
    measuredValues m;
    m.cpu = hardware["cpuGOPS"].get<double>();
    m.memory = hardware["memoryGBps"].get<double>();
    m.write = hardware["diskWriteMBps"].get<double>();
    m.read = hardware["diskReadMBps"].get<double>();
    m.cpuVector = hardware["cpuVectorGFLOPS"].get<double>();
    m.cpuVectorPath = hardware["cpuVectorPath"].get<std::string>();
    m.cpuVectorWall = hardware["cpuVectorWallGFLOPS"].get<double>();
    m.busyShare = hardware["busy"].get<double>();
    m.gpuCompute = hardware["gpuComputeGFLOPS"].get<double>();
    m.featureLevel = hardware["d3d12FeatureLevel"].get<std::string>();
    m.directMLDevice = hardware["directMLDevice"].get<bool>();
    m.gpuTestError = hardware["gpuTestError"].get<std::string>();
    return m;
}

// The lines of the time-estimate section, which follow from the measured throughput.
void blankEstimates(std::vector<std::string>& report) {
    auto line = std::find(report.begin(), report.end(), tr("estimate_heading"));
    if (line == report.end()) return;
    for (line += 2; line != report.end() && !line->empty(); ++line)
        *line = "";
}

bool parseIsoTime(const std::string& text, localTime& t) {
    char sign = 0;
    int offsetHours = 0, offsetMinutes = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &t.year, &t.month, &t.day, &t.hour,
                    &t.minute, &t.second, &sign, &offsetHours, &offsetMinutes) != 9 ||
        (sign != '+' && sign != '-'))
        return false;
    t.utcOffsetMinutes = (sign == '-' ? -1 : 1) * (offsetHours * 60 + offsetMinutes);
    return isoLocalTime(t) == text;
}

// ---- Watching for windows -------------------------------------------------------------------------

// Records the class of every top-level window that the process owns, visible or not, from
// start to stop, polling every few milliseconds.
class windowWatch {
  public:
    explicit windowWatch(DWORD process) : process_(process), thread_([this] { watch(); }) {}
    ~windowWatch() { stop(); }

    std::set<std::wstring> stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
        std::lock_guard guard(mutex_);
        return seen_;
    }

  private:
    void watch() {
        while (running_) {
            EnumWindows(&windowWatch::visit, reinterpret_cast<LPARAM>(this));
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    }
    static BOOL CALLBACK visit(HWND window, LPARAM self) {
        auto* watch = reinterpret_cast<windowWatch*>(self);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == watch->process_) {
            wchar_t name[256] = {};
            GetClassNameW(window, name, 256);
            std::lock_guard guard(watch->mutex_);
            watch->seen_.insert(name);
        }
        return TRUE;
    }

    DWORD process_;
    std::atomic<bool> running_{true};
    std::mutex mutex_;
    std::set<std::wstring> seen_;
    std::thread thread_;
};

std::string names(const std::set<std::wstring>& classes) {
    std::string text;
    for (const std::wstring& name : classes)
        text += (text.empty() ? "" : ", ") + utf8(name);
    return text;
}

// ---- Standard output and standard error --------------------------------------------------------------

// The product's standard output and standard error as a script captures them: two pipes, each
// read to its end on a thread of its own while the product runs.
class capturedStreams {
  public:
    // outputClosed: the script closed its end of standard output before the product wrote.
    explicit capturedStreams(bool outputClosed = false) {
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        for (pipe* p : {&out_, &err_}) {
            CreatePipe(&p->read, &p->write, &inheritable, 0);
            SetHandleInformation(p->read, HANDLE_FLAG_INHERIT, 0);
            if (p == &out_ && outputClosed) {
                CloseHandle(p->read);
                p->read = nullptr;
                continue;
            }
            p->reader = std::thread([p] {
                char buffer[4096];
                DWORD n = 0;
                while (ReadFile(p->read, buffer, sizeof buffer, &n, nullptr) && n > 0)
                    p->text.append(buffer, n);
            });
        }
    }
    // The product, run or not, has ended (or was never started) by now: once our write ends
    // are closed, the reads end.
    ~capturedStreams() {
        for (pipe* p : {&out_, &err_}) {
            finish(*p);
            if (p->read != nullptr) CloseHandle(p->read);
        }
    }

    void giveTo(productOptions& options) const {
        options.standardOutput = out_.write;
        options.standardError = err_.write;
    }
    // Our copies of the write ends go once the product has its own, so that the reads end
    // when the product does.
    void productStarted() {
        for (pipe* p : {&out_, &err_}) {
            if (p->write != nullptr) CloseHandle(p->write);
            p->write = nullptr;
        }
    }

    // Everything the product wrote, once it has ended.
    std::string output() {
        finish(out_);
        return out_.text;
    }
    std::string error() {
        finish(err_);
        return err_.text;
    }

  private:
    struct pipe {
        HANDLE read = nullptr, write = nullptr;
        std::thread reader;
        std::string text;
    };
    void finish(pipe& p) {
        productStarted();
        if (p.reader.joinable()) p.reader.join();
    }
    pipe out_, err_;
};

// ---- One product run -------------------------------------------------------------------------------

struct runOutcome {
    std::optional<DWORD> status; // none: still running after the time allowed
    std::set<std::wstring> windows;
};

class unattendedTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() /
               (std::string("tnp-unattended-") + std::to_string(GetCurrentProcessId()) + "-" + info->name());
        fs::remove_all(root);
        home = root / "home";
        temp = root / "temp";
        out = root / "out";
        for (const fs::path& folder : {home / "Desktop", temp, out})
            fs::create_directories(folder);
        germanBefore = germanUI;
        germanUI = false;
    }

    void TearDown() override {
        germanUI = germanBefore;
        if (HasFailure()) {
            std::printf("kept for a look: %s\n", utf8(root.wstring()).c_str());
            return;
        }
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Starts the product with the document stand-in answering the query.
    // Starts the product with the document stand-in answering the query; with streams, its
    // standard output and standard error go there.
    void start(productProcess& product, const std::wstring& arguments, const std::string& document,
               const std::map<std::wstring, std::wstring>& variables = {},
               capturedStreams* streams = nullptr) {
        writeBytes(root / "stdout.txt", document);
        productOptions options = standinRunOptions(root, home, temp);
        options.arguments = arguments;
        for (const auto& [name, value] : variables)
            options.environment[name] = value;
        if (streams != nullptr) streams->giveTo(options);
        std::string error;
        const bool started =
            startProduct(product, windowsPathOfUnixPath(TONVELO_E2E_PRODUCT), options, error);
        if (streams != nullptr) streams->productStarted();
        ASSERT_TRUE(started) << error;
    }

    // Runs the product to its end, watching for windows the whole time.
    runOutcome run(const std::wstring& arguments, const std::string& document,
                   const std::map<std::wstring, std::wstring>& variables = {},
                   capturedStreams* streams = nullptr) {
        productProcess product;
        start(product, arguments, document, variables, streams);
        if (product.info.hProcess == nullptr) return {};
        windowWatch watch(product.info.dwProcessId);
        runOutcome outcome;
        outcome.status = waitForExit(product, 180000);
        outcome.windows = watch.stop();
        return outcome;
    }

    // " /report <out>\report.txt /json <out>\record.json", paths quoted.
    std::wstring outputs() const {
        return L"/report \"" + (out / "report.txt").wstring() + L"\" /json \"" +
               (out / "record.json").wstring() + L"\"";
    }

    std::set<std::string> filesIn(const fs::path& folder) const {
        std::set<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            found.insert(utf8(entry.path().filename().wstring()));
        return found;
    }

    int powerShellRuns() const {
        const std::string log = readBytes(root / "runs.txt");
        return int(std::count(log.begin(), log.end(), '\n'));
    }

    // The report and the record of a successful run are exactly what the product's pipeline
    // makes of the document with the figures the run measured, at the time the record names;
    // returns the record.
    json expectSuccessfulOutputs(const std::string& document, int level) {
        const std::string text = readBytes(out / "record.json");
        EXPECT_EQ(text.substr(0, 1), "{") << "no byte-order mark";
        const json record = json::parse(text, nullptr, false);
        EXPECT_FALSE(record.is_discarded()) << text;
        if (record.is_discarded() || !record["hardware"].is_object()) return record;
        localTime checkedAt;
        EXPECT_TRUE(parseIsoTime(record["checkedAt"].get<std::string>(), checkedAt)) << record["checkedAt"];
        const auto expected = expectedRecord(document, measuredIn(record["hardware"]));
        EXPECT_NE(expected, nullptr);
        if (expected == nullptr) return record;
        EXPECT_EQ(expected->Level, level) << "the document's level depends on this machine";
        EXPECT_EQ(text, checkRecordJson(expected.get(), "", checkedAt, reportWriteOutcome{true, true, ""}));
        EXPECT_EQ(readBytes(out / "report.txt"), buildReportAt(*expected, checkedAt));
        EXPECT_EQ(filesIn(out), (std::set<std::string>{"record.json", "report.txt"}));
        return record;
    }

    fs::path root, home, temp, out;
    bool germanBefore = false;
};

} // namespace

// ---- Tests -----------------------------------------------------------------------------------------

TEST_F(unattendedTest, theExitStatusIsTheLevelAndTheOutputsHoldTheCheck) {
    for (const levelDocument& d : levelDocuments) {
        SCOPED_TRACE(d.name);
        const runOutcome outcome = run(outputs(), d.document);
        ASSERT_TRUE(outcome.status) << "still running";
        EXPECT_EQ(*outcome.status, DWORD(d.level));
        EXPECT_EQ(names(outcome.windows), "") << "windows appeared";
        const json record = expectSuccessfulOutputs(d.document, d.level);
        EXPECT_EQ(record["level"], d.level);
        EXPECT_EQ(record["language"], "en");
        EXPECT_TRUE(record["error"].is_null());
        std::set<std::string> noteKeys;
        for (const json& note : record["notes"])
            noteKeys.insert(note["key"].get<std::string>());
        if (d.noteKey != nullptr) {
            EXPECT_TRUE(noteKeys.count(d.noteKey)) << d.noteKey;
        }
        EXPECT_EQ(filesIn(temp), std::set<std::string>{}) << "left in the temporary folder";
        fs::remove(out / "record.json");
        fs::remove(out / "report.txt");
    }
    EXPECT_EQ(powerShellRuns(), int(std::size(levelDocuments)));
}

// The same document through the window (its "Save report") and without it, both with /lang de:
// the same report apart from the time it was created and the figures measured.
TEST_F(unattendedTest, theReportIsTheOneTheWindowSavesAndLangOverridesTheLanguage) {
    const levelDocument& d = levelDocuments[2];
    std::string saved;
    {
        productProcess product;
        ASSERT_NO_FATAL_FAILURE(start(product, L"/lang de", d.document));
        const HWND window = waitForWindow(product, L"TonveloProHardwareTestWindow", busyMachineWaitMs);
        ASSERT_NE(window, nullptr);
        RECT client{};
        GetClientRect(window, &client);
        picture size;
        size.W = client.right;
        size.H = client.bottom;
        const POINT scan = scanButtonCentre(size), save = saveButtonCentre(size);
        pressButton(window, scan.x, scan.y);
        // "Save report" does nothing until a report exists.
        messageBox box;
        for (int i = 0; i < 120 && box.box == nullptr; ++i) {
            pressButton(window, save.x, save.y);
            box = waitForMessageBox(product, 1000);
        }
        ASSERT_NE(box.box, nullptr) << "the check did not end";
        closeMessageBox(box);
        const std::string prefix = "Der Bericht wurde gespeichert unter:\n";
        const std::string text = utf8(box.text);
        ASSERT_EQ(text.substr(0, prefix.size()), prefix);
        saved = readBytes(utf16(text.substr(prefix.size())));
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(waitForExit(product, busyMachineWaitMs), std::optional<DWORD>(0));
    }

    const runOutcome outcome = run(L"/lang de " + outputs(), d.document);
    ASSERT_TRUE(outcome.status);
    EXPECT_EQ(*outcome.status, DWORD(d.level));
    EXPECT_EQ(names(outcome.windows), "");
    germanUI = true;
    const json record = expectSuccessfulOutputs(d.document, d.level);
    EXPECT_EQ(record["language"], "de");
    EXPECT_EQ(record["title"], tr("level_good_title"));

    // Line 3 (created), the measured figures and the time estimates made from them differ
    // between two checks.
    // A note on other programs' share of the processor follows the processor's figure only in a
    // check that ran while the machine was busy.
    std::vector<std::string> fromWindow = lines(saved), unattended = lines(readBytes(out / "report.txt"));
    for (std::vector<std::string>* report : {&fromWindow, &unattended}) {
        const size_t note = firstBenchmarkLine(*report) + 4;
        if (note < report->size() && report->at(note).rfind(std::string(29, ' '), 0) == 0)
            report->erase(report->begin() + std::ptrdiff_t(note));
    }
    ASSERT_EQ(fromWindow.size(), unattended.size());
    const size_t benchmarks = firstBenchmarkLine(fromWindow);
    ASSERT_EQ(benchmarks, firstBenchmarkLine(unattended));
    ASSERT_GT(fromWindow.size(), benchmarks + 4);
    for (size_t i : {size_t(2), benchmarks, benchmarks + 1, benchmarks + 2, benchmarks + 3, benchmarks + 4})
        fromWindow[i] = unattended[i] = "";
    blankEstimates(fromWindow);
    blankEstimates(unattended);
    EXPECT_EQ(fromWindow, unattended);
    EXPECT_EQ(lines(saved)[0], "TONVELO PRO \xE2\x80\x93 " + tr("report_title"));
    EXPECT_EQ(saved.substr(saved.size() - 2), "\r\n");
}

TEST_F(unattendedTest, aFailedCheckEndsWith10AndWritesItsFailure) {
    writeBytes(root / "stderr.txt", "   Get-CimInstance : Access denied. \r\n");
    struct row {
        const char* document;
        std::map<std::wstring, std::wstring> variables;
        const char* error;
    };
    const row rows[] = {
        {"",
         {{L"FAKE_TOOL_EXIT", L"1"}, {L"FAKE_TOOL_STDERR_FILE", (root / "stderr.txt").wstring()}},
         "Windows could not provide the system data: Get-CimInstance : Access denied."},
        {"Get-CimInstance : not JSON at all {", {}, "The detected system data could not be evaluated."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.error);
        const runOutcome outcome = run(outputs(), r.document, r.variables);
        ASSERT_TRUE(outcome.status);
        EXPECT_EQ(*outcome.status, 10u);
        EXPECT_EQ(names(outcome.windows), "");
        EXPECT_EQ(readBytes(out / "report.txt"), std::string("Hardware check failed: ") + r.error + "\r\n");
        const json record = json::parse(readBytes(out / "record.json"), nullptr, false);
        ASSERT_FALSE(record.is_discarded());
        EXPECT_EQ(record["error"], r.error);
        EXPECT_TRUE(record["level"].is_null());
        EXPECT_TRUE(record["hardware"].is_null());
        EXPECT_EQ(filesIn(temp), std::set<std::string>{});
    }
}

TEST_F(unattendedTest, anOutputThatCannotBeWrittenGives11AndLeavesNothingThere) {
    fs::create_directories(out / "a-folder");
    const std::wstring missing = (out / "missing" / "report.txt").wstring();
    struct row {
        std::wstring arguments;
        std::set<std::string> left;
    };
    const row rows[] = {
        {L"/report \"" + missing + L"\"", {"a-folder"}},
        {L"/json \"" + (out / "a-folder").wstring() + L"\" /report \"" + (out / "report.txt").wstring() +
             L"\"",
         {"a-folder", "report.txt"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(utf8(r.arguments));
        const runOutcome outcome = run(r.arguments, levelDocuments[1].document);
        ASSERT_TRUE(outcome.status);
        EXPECT_EQ(*outcome.status, 11u);
        EXPECT_EQ(names(outcome.windows), "");
        EXPECT_EQ(filesIn(out), r.left);
        EXPECT_TRUE(fs::is_empty(out / "a-folder"));
        fs::remove(out / "report.txt");
    }
}

// Nothing runs and nothing is written; no window and no message box; standard error names the
// argument and what was expected.
TEST_F(unattendedTest, aCommandLineNotUnderstoodGives12AndSaysWhy) {
    const std::string reportPath = utf8((out / "report.txt").wstring());
    const std::wstring report = L"\"" + (out / "report.txt").wstring() + L"\"";
    const std::string notUnderstood = ": not understood; expected /report, /json, /lang, /timeout or /?";
    const struct {
        std::wstring arguments;
        std::string line;
    } rows[] = {
        {L"/report " + report + L" /bogus", "/bogus" + notUnderstood},
        {L"/json", "/json: expected a path, or - for standard output"},
        {L"--report=" + report, "--report=" + reportPath +
                                    ": not understood; expected the value as the next argument: --report " +
                                    reportPath},
        {L"/? /report " + report, "/?: expected alone or with /lang only"},
        {L"/lang fr /json " + report, "/lang fr: expected de or en"},
        {L"/json " + report + L" /json " + report, "/json: given twice; expected once"},
        {L"/json " + report + L" /timeout 3601", "/timeout 3601: expected seconds from 1 to 3600"},
        {L"/report - /json -", "/json -: expected a path; only one output can go to standard output"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(utf8(row.arguments));
        capturedStreams streams;
        const runOutcome outcome = run(row.arguments, levelDocuments[1].document, {}, &streams);
        ASSERT_TRUE(outcome.status);
        EXPECT_EQ(*outcome.status, 12u);
        EXPECT_EQ(names(outcome.windows), "");
        EXPECT_EQ(streams.error(), row.line + "\r\n");
        EXPECT_EQ(streams.output(), "");
        EXPECT_EQ(filesIn(out), std::set<std::string>{});
    }
    EXPECT_EQ(powerShellRuns(), 0);
}

// Without /report and /json: the window opens as without arguments; its status tells, and
// standard error says why.
TEST_F(unattendedTest, anUnknownSwitchWithoutOutputsOpensTheWindowAndEndsWith12) {
    capturedStreams streams;
    {
        productProcess product;
        ASSERT_NO_FATAL_FAILURE(start(product, L"/bogus", levelDocuments[1].document, {}, &streams));
        const HWND window = waitForWindow(product, L"TonveloProHardwareTestWindow", busyMachineWaitMs);
        ASSERT_NE(window, nullptr);
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(waitForExit(product, busyMachineWaitMs), std::optional<DWORD>(12));
    }
    EXPECT_EQ(streams.error(), "/bogus: not understood; expected /report, /json, /lang, /timeout or /?\r\n");
}

// A PowerShell that never answers (a PC whose WMI hangs) ends the check after the time limit,
// with PowerShell itself; the outputs and standard error say so.
TEST_F(unattendedTest, aHangingQueryEndsWith10AfterTheTimeLimitAndLeavesNoProcess) {
    capturedStreams streams;
    productProcess product;
    const ULONGLONG started = GetTickCount64();
    ASSERT_NO_FATAL_FAILURE(start(product, outputs() + L" /timeout 3", levelDocuments[1].document,
                                  {{L"FAKE_TOOL_HANG", L"powershell.exe"}}, &streams));
    const std::optional<DWORD> status = waitForExit(product, busyMachineWaitMs);
    const ULONGLONG took = GetTickCount64() - started;
    ASSERT_TRUE(status) << "still running after " << busyMachineWaitMs << " ms";
    std::printf("a hanging query with /timeout 3 ended the run after %llu ms\n", took);
    EXPECT_EQ(*status, 10u);
    EXPECT_GE(took, 3000u);
    EXPECT_EQ(powerShellRuns(), 1);

    const std::string error = "Windows did not answer the system query within 3 s.";
    EXPECT_EQ(streams.error(), error + "\r\n");
    EXPECT_EQ(readBytes(out / "report.txt"), "Hardware check failed: " + error + "\r\n");
    const json record = json::parse(readBytes(out / "record.json"), nullptr, false);
    ASSERT_FALSE(record.is_discarded());
    EXPECT_EQ(record["error"], error);
    EXPECT_EQ(record["reportWritten"], true);

    // Nothing the product started is left: no process whose parent it was.
    std::vector<std::wstring> left;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == product.info.dwProcessId) left.push_back(entry.szExeFile);
    CloseHandle(snapshot);
    EXPECT_EQ(left, std::vector<std::wstring>{});
    EXPECT_EQ(filesIn(temp), std::set<std::string>{});
}

// "-": the record on standard output, as Invoke-Command or an Intune script captures it, byte
// for byte what the file would hold.
TEST_F(unattendedTest, theRecordOnStandardOutputIsTheOneTheFileWouldHold) {
    const levelDocument& d = levelDocuments[2];
    capturedStreams streams;
    const runOutcome outcome =
        run(L"/report \"" + (out / "report.txt").wstring() + L"\" /json -", d.document, {}, &streams);
    ASSERT_TRUE(outcome.status);
    EXPECT_EQ(*outcome.status, DWORD(d.level));
    EXPECT_EQ(names(outcome.windows), "");
    EXPECT_EQ(streams.error(), "");
    const std::string captured = streams.output();
    const json record = json::parse(captured, nullptr, false);
    ASSERT_FALSE(record.is_discarded()) << captured;
    EXPECT_EQ(record["level"], d.level);
    writeBytes(out / "record.json", captured);
    expectSuccessfulOutputs(d.document, d.level);
}

// A folder the run may not write to (a read-only file system, as a share the computer account
// may not write to): status 11, the reason on standard error and in the record written
// elsewhere, and the earlier report there untouched. The ctest fixture of fault_e2e mounts it.
TEST_F(unattendedTest, aReadOnlyTargetGives11WithTheReasonInTheRecord) {
    const std::string mounts = environmentValue("TONVELO_E2E_MOUNTS");
    if (mounts.empty()) GTEST_SKIP() << "TONVELO_E2E_MOUNTS is not set: run through ctest (unattended_e2e)";
    const fs::path root = windowsPathOfUnixPath(mounts);
    if (!fs::exists(root / "status" / "ro-desktop.mounted"))
        GTEST_SKIP() << "no read-only file system under " << mounts << ": "
                     << readBytes(root / "status" / "ro-desktop.failed");
    // Put in through the writable source of the read-only view.
    writeBytes(root / "ro-source" / "report.txt", "an earlier report\r\n");
    const fs::path report = root / "ro-home" / "Desktop" / "report.txt";
    capturedStreams streams;
    const runOutcome outcome =
        run(L"/report \"" + report.wstring() + L"\" /json \"" + (out / "record.json").wstring() + L"\"",
            levelDocuments[1].document, {}, &streams);
    const std::string left = readBytes(report);
    fs::remove(root / "ro-source" / "report.txt");
    ASSERT_TRUE(outcome.status);
    EXPECT_EQ(*outcome.status, 11u);
    EXPECT_EQ(left, "an earlier report\r\n");

    const std::string error = streams.error();
    const std::string prefix = "The report could not be written: " + utf8(report.wstring()) + ": ";
    EXPECT_EQ(error.substr(0, prefix.size()), prefix) << error;
    ASSERT_GT(error.size(), prefix.size() + 2) << "no reason: " << error;
    EXPECT_EQ(error.find("\r\n"), error.size() - 2) << "one line: " << error;
    std::printf("standard error: %s", error.c_str());

    const json record = json::parse(readBytes(out / "record.json"), nullptr, false);
    ASSERT_FALSE(record.is_discarded());
    EXPECT_EQ(record["reportWritten"], false);
    EXPECT_EQ(record["reportError"], error.substr(0, error.size() - 2));
    EXPECT_EQ(record["level"], 1);
}

// A script that stopped reading standard output: the record is not written there (11), and
// the report still is.
TEST_F(unattendedTest, aClosedStandardOutputGives11) {
    capturedStreams streams(true);
    const runOutcome outcome = run(L"/json - /report \"" + (out / "report.txt").wstring() + L"\"",
                                   levelDocuments[1].document, {}, &streams);
    ASSERT_TRUE(outcome.status);
    EXPECT_EQ(*outcome.status, 11u);
    const std::string error = streams.error();
    const std::string prefix = "The JSON record could not be written: standard output: ";
    EXPECT_EQ(error.substr(0, prefix.size()), prefix) << error;
    EXPECT_GT(error.size(), prefix.size() + 2) << error;
    std::printf("standard error: %s", error.c_str());
    EXPECT_EQ(filesIn(out), std::set<std::string>{"report.txt"});
}

TEST_F(unattendedTest, helpShowsOneBoxWithTheUsageText) {
    productProcess product;
    ASSERT_NO_FATAL_FAILURE(start(product, L"/?", ""));
    windowWatch watch(product.info.dwProcessId);
    const messageBox box = waitForMessageBox(product, busyMachineWaitMs);
    ASSERT_NE(box.box, nullptr);
    EXPECT_EQ(utf8(box.text), usageText());
    EXPECT_EQ(box.caption, L"Tonvelo Pro \u2013 Hardware-Test");
    EXPECT_EQ(box.owner, nullptr);
    closeMessageBox(box);
    EXPECT_EQ(waitForExit(product, busyMachineWaitMs), std::optional<DWORD>(0));
    // Wine gives every thread that makes a window a hidden default IME window of its own.
    std::set<std::wstring> windows = watch.stop();
    windows.erase(L"IME");
    EXPECT_EQ(names(windows), "#32770");
    EXPECT_EQ(powerShellRuns(), 0);
}

// A caller that gives up (a management tool's time limit) ends the process wherever it is:
// the disk test's file goes with the process, and no output appears.
TEST_F(unattendedTest, aRunEndedDuringTheDiskTestLeavesNoFile) {
    productProcess product;
    ASSERT_NO_FATAL_FAILURE(start(product, outputs(), levelDocuments[1].document));
    windowWatch watch(product.info.dwProcessId);
    const fs::path diskFile = temp / ("tnp-hwtest-" + std::to_string(product.info.dwProcessId) + ".tmp");
    bool seen = false;
    for (const ULONGLONG end = GetTickCount64() + 120000; !seen && GetTickCount64() < end;) {
        seen = fs::exists(diskFile);
        if (!seen && WaitForSingleObject(product.info.hProcess, 1) == WAIT_OBJECT_0) break;
    }
    ASSERT_TRUE(seen) << "the disk test never began";
    TerminateProcess(product.info.hProcess, 99);
    EXPECT_EQ(waitForExit(product, busyMachineWaitMs), std::optional<DWORD>(99));
    EXPECT_EQ(names(watch.stop()), "");
    // The system closes the dead process's handles a moment later.
    for (const ULONGLONG end = GetTickCount64() + busyMachineWaitMs;
         !fs::is_empty(temp) && GetTickCount64() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(filesIn(temp), std::set<std::string>{});
    EXPECT_EQ(filesIn(out), std::set<std::string>{});
}
