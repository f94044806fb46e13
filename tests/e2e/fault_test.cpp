// Faults a person's machine can bring, driven against the real TonveloProHardwareTest.exe under
// Wine: a PowerShell that floods, garbles or withholds its answer, an nvidia-smi that fails,
// babbles or never ends, a temporary folder or desktop that is missing, full or read-only.
// Every row names what the window then shows, and every row checks that nothing is lost or
// left behind: the report (when there is one) holds exactly the check, an earlier report is
// never destroyed, no file stays in the temporary folder, no helper process outlives the window,
// and the process ends with status 0.
//
// Small and read-only file systems come from the ctest fixture fault_e2e_mount
// (fault_mounts.sh): tmpfs mounts and a read-only bind mount in the build folder, named by
// TONVELO_E2E_MOUNTS and reached through Wine's drive Z:. The product takes its temporary
// folder from TEMP/TMP of the environment block the test passes (Wine ignores them only in the
// Unix environment), and its desktop from USERPROFILE. A row whose mount is missing (no root,
// no ctest) skips and says why.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "evaluation/cards.h"
#include "evaluation/report.h"
#include "evaluation/report_file.h"
#include "platform/files.h"
#include "text/catalogue.h"
#include "text/format.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// ---- The rows --------------------------------------------------------------------------------

enum class tempFolder {
    own,      // a private folder with room
    missing,  // TEMP names a folder that does not exist
    fillsUp,  // an 8 MiB file system: the disk test's 64 MiB run out part-way
    full,     // the same file system filled up once the window is open
    readOnly, // a read-only file system
};

enum class desktopFolder {
    plain,               // an empty Desktop folder
    missing,             // no Desktop folder: the report goes to the home folder
    isAFile,             // a file named Desktop: the report goes to the home folder
    holdsEarlierReports, // reports of every name the save may pick, from an earlier run
    readOnly,            // a read-only file system holding such earlier reports
    full,                // a full file system holding such earlier reports
    namesTakenByFolders, // a folder of every name the save may pick
};

enum class checkEnd { succeeds, fails, holdsAtStage };

struct faultRow {
    const char* name;  // the row's test name
    const char* fault; // what the machine does, in words
    // What powershell.exe writes, from the sample document (for an NVIDIA row, the sample with
    // an NVIDIA adapter).
    std::string (*powerShellOut)(const std::string& document) = [](const std::string& d) { return d; };
    std::string (*powerShellErr)() = [] { return ""s; }; // made when the row runs: some are 50 MB
    int powerShellExit = 0;
    bool powerShellHangs = false;
    bool nvidia = false; // the document lists an NVIDIA adapter, so nvidia-smi.exe runs
    std::string nvidiaOut = "";
    int nvidiaExit = 0;
    bool nvidiaHangs = false;
    tempFolder temp = tempFolder::own;
    desktopFolder desktop = desktopFolder::plain;

    checkEnd end = checkEnd::succeeds;
    std::string (*error)() = nullptr; // checkEnd::fails: the text the window shows
    const char* heldAt = nullptr;     // checkEnd::holdsAtStage: the stage's text key
    void (*checkReport)(const std::vector<std::string>& lines, const measuredValues& m) = nullptr;
    bool wholeReportFromDocument = true; // the report equals the pipeline's for this output
    // A failed save: the failing operation and the system error whose text follows the path.
    const char* saveOperation = nullptr;
    DWORD saveError = 0;
};

std::string rowName(const testing::TestParamInfo<faultRow>& info) {
    return info.param.name;
}

// A failure names the row, not its bytes.
void PrintTo(const faultRow& row, std::ostream* out) {
    *out << row.name;
}

constexpr size_t fiftyMegabytes = size_t(50) << 20;

std::string repeatedTo(const std::string& unit, size_t size) {
    std::string out;
    out.reserve(size + unit.size());
    while (out.size() < size)
        out += unit;
    out.resize(size);
    return out;
}

const std::string cimFailure = "Get-CimInstance : The WS-Management service cannot process the request. ";

std::string powerShellError(const std::string& message) {
    return format("%s: %s", {tr("powershell_error"), message});
}

// A report line's value: what follows its label, padded to 28 characters, and a blank.
std::string valueOf(const std::string& line) {
    return line.size() > 29 ? line.substr(29) : std::string();
}

// ---- PowerShell ------------------------------------------------------------------------------

const faultRow powerShellRows[] = {
    {.name = "documentThen50MBOfBlanks",
     .fault = "50 MB of blanks and line breaks after the document on standard output",
     .powerShellOut = [](const std::string& d) { return d + repeatedTo(" \r\n\t", fiftyMegabytes); }},
    {.name = "fiftyMBOfTextOnStandardOutput",
     .fault = "50 MB of error text instead of the document on standard output, exit status 0",
     .powerShellOut = [](const std::string&) { return repeatedTo(cimFailure + "\r\n", fiftyMegabytes); },
     .end = checkEnd::fails,
     .error = [] { return tr("parse_error"); }},
    {.name = "fiftyMBOnStandardErrorBesideTheDocument",
     .fault = "the document on standard output and 50 MB of warnings on standard error, exit 0",
     .powerShellErr = [] { return repeatedTo("WARNING: " + cimFailure + "\r\n", fiftyMegabytes); }},
    {.name = "fiftyMBOnStandardErrorAndExitStatus1",
     .fault = "50 MB of error text on standard error, exit status 1",
     .powerShellOut = [](const std::string&) { return ""s; },
     .powerShellErr = [] { return "  " + repeatedTo(cimFailure + "\r\n", fiftyMegabytes); },
     .powerShellExit = 1,
     .end = checkEnd::fails,
     .error = [] { return powerShellError(repeatedTo(cimFailure + "\r\n", 180) + "\u2026"); }},
    // Needs the decoder to refuse content after a NUL byte that follows the document (branch
    // hardening); until then the document before the NUL is taken.
    {.name = "documentThenNulAndText",
     .fault = "the document, a NUL byte and more text on standard output",
     .powerShellOut = [](const std::string& d) { return d + "\0Get-CimInstance : trailing text\r\n"s; },
     .end = checkEnd::fails,
     .error = [] { return tr("parse_error"); }},
    {.name = "nulBeforeTheDocument",
     .fault = "a NUL byte before the document",
     .powerShellOut = [](const std::string& d) { return "\0"s + d; },
     .end = checkEnd::fails,
     .error = [] { return tr("parse_error"); }},
    {.name = "documentInUtf16",
     .fault = "the document in UTF-16LE, half its bytes NUL",
     .powerShellOut =
         [](const std::string& d) {
             std::string wide;
             for (char c : d)
                 wide += std::string{c, '\0'};
             return wide;
         },
     .end = checkEnd::fails,
     .error = [] { return tr("parse_error"); }},
    {.name = "invalidUtf8InNames",
     .fault = "bytes that are not UTF-8 inside the operating system's and the processor's names",
     .powerShellOut =
         [](const std::string& d) {
             std::string out = d;
             out.replace(out.find("Windows 11 Pro"), 14, "Windows 11 Pro \xC0\xAF");
             out.replace(out.find("Ryzen 7"), 7, "Ryzen\xFF 7");
             return out;
         },
     .checkReport =
         [](const std::vector<std::string>& lines, const measuredValues&) {
             EXPECT_EQ(valueOf(lines.at(6)).substr(0, 31),
                       "Microsoft Windows 11 Pro \xEF\xBF\xBD\xEF\xBF\xBD");
             EXPECT_EQ(valueOf(lines.at(7)).substr(0, 14), "AMD Ryzen\xEF\xBF\xBD 7");
         }},
    {.name = "invalidUtf8AfterTheDocument",
     .fault = "a byte that is not UTF-8 after the document",
     .powerShellOut = [](const std::string& d) { return d + "\xFF"; },
     .end = checkEnd::fails,
     .error = [] { return tr("parse_error"); }},
    {.name = "invalidUtf8OnStandardErrorAndExitStatus1",
     .fault = "an error message with bytes that are not UTF-8, exit status 1",
     .powerShellOut = [](const std::string&) { return ""s; },
     .powerShellErr = [] { return "Zugriff verweigert \xFF\xFE\r\n"s; },
     .powerShellExit = 1,
     .end = checkEnd::fails,
     .error = [] { return powerShellError("Zugriff verweigert \xFF\xFE"); }},
    {.name = "nothingOnStandardOutput",
     .fault = "exit status 0, nothing on standard output, an error message on standard error",
     .powerShellOut = [](const std::string&) { return ""s; },
     .powerShellErr = [] { return cimFailure + "\r\n"; },
     .end = checkEnd::fails,
     .error = [] { return tr("parse_error"); }},
    {.name = "emptyObject",
     .fault = "exit status 0 and an empty JSON object",
     .powerShellOut = [](const std::string&) { return "{}"s; },
     .end = checkEnd::fails,
     .error = [] { return tr("incomplete_error"); }},
    // Needs the helper to end with the window (branch hardening: children in a job object).
    {.name = "neverEnds",
     .fault = "PowerShell never ends",
     .powerShellHangs = true,
     .end = checkEnd::holdsAtStage,
     .heldAt = "stage_system"},
};

// ---- nvidia-smi ------------------------------------------------------------------------------

// The inventory's own adapter values, kept when nvidia-smi gives no answer.
void inventoryAdapter(const std::vector<std::string>& lines, const measuredValues&) {
    EXPECT_EQ(valueOf(lines.at(9)), "NVIDIA GeForce RTX 4070 Laptop GPU \xC2\xB7 " +
                                        formatVRAM(4293918720.0 / (1 << 30)) + " \xC2\xB7 31.0.15.5222");
    EXPECT_EQ(valueOf(lines.at(10)).rfind("CUDA=false,", 0), 0u) << lines.at(10);
}

const std::string smiAnswer = "NVIDIA GeForce RTX 4070 Laptop GPU, 8188, 552.22\r\n";

const faultRow nvidiaRows[] = {
    {.name = "nvidiaSmiAnswers",
     .fault = "nvidia-smi answers (the ordinary case, for comparison)",
     .nvidia = true,
     .nvidiaOut = smiAnswer,
     .checkReport =
         [](const std::vector<std::string>& lines, const measuredValues&) {
             EXPECT_EQ(valueOf(lines.at(9)), "NVIDIA GeForce RTX 4070 Laptop GPU \xC2\xB7 " +
                                                 formatVRAM(8188.0 / 1024) + " \xC2\xB7 552.22");
             EXPECT_EQ(valueOf(lines.at(10)).rfind("CUDA=true,", 0), 0u) << lines.at(10);
         },
     .wholeReportFromDocument = false},
    {.name = "nvidiaSmiFails",
     .fault = "nvidia-smi cannot reach the driver: a message and exit status 9",
     .nvidia = true,
     .nvidiaOut = "NVIDIA-SMI has failed because it couldn't communicate with the NVIDIA driver. "
                  "Make sure that the latest NVIDIA driver is installed and running.\r\n",
     .nvidiaExit = 9,
     .checkReport = inventoryAdapter},
    {.name = "nvidiaSmiAnswersButFails",
     .fault = "nvidia-smi prints a whole answer but ends with exit status 1",
     .nvidia = true,
     .nvidiaOut = smiAnswer,
     .nvidiaExit = 1,
     .checkReport = inventoryAdapter},
    {.name = "nvidiaSmiPrintsGarbage",
     .fault = "nvidia-smi prints NUL bytes, bytes that are not UTF-8 and no fields, exit status 0",
     .nvidia = true,
     .nvidiaOut = "\0\0\xFF\xFE\x80garbage\r\n\x01\x02\0;;\r\n"s,
     .checkReport = inventoryAdapter},
    // Needs the helper to end with the window (branch hardening: children in a job object).
    {.name = "nvidiaSmiNeverEnds",
     .fault = "nvidia-smi never ends",
     .nvidia = true,
     .nvidiaHangs = true,
     .end = checkEnd::holdsAtStage,
     .heldAt = "stage_gpu"},
};

// ---- Temporary folder ------------------------------------------------------------------------

void noDiskRates(const std::vector<std::string>&, const measuredValues& m) {
    EXPECT_EQ(m.write, 0);
    EXPECT_EQ(m.read, 0);
}

const faultRow temporaryFolderRows[] = {
    {.name = "temporaryFolderMissing",
     .fault = "TEMP names a folder that does not exist",
     .temp = tempFolder::missing,
     .checkReport = noDiskRates},
    {.name = "temporaryFolderFillsUp",
     .fault = "the temporary folder's file system (8 MiB) fills up during the disk test",
     .temp = tempFolder::fillsUp,
     .checkReport =
         [](const std::vector<std::string>&, const measuredValues& m) {
             // Rates from the whole chunks written before the disk was full, and what was read.
             EXPECT_GT(m.write, 0);
             EXPECT_GT(m.read, 0);
         }},
    {.name = "temporaryFolderFull",
     .fault = "the temporary folder's file system is full when the disk test begins",
     .temp = tempFolder::full,
     .checkReport = noDiskRates},
    {.name = "temporaryFolderReadOnly",
     .fault = "the temporary folder is on a read-only file system",
     .temp = tempFolder::readOnly,
     .checkReport = noDiskRates},
};

// ---- Desktop ---------------------------------------------------------------------------------

const faultRow desktopRows[] = {
    {.name = "desktopMissing", .fault = "no Desktop folder", .desktop = desktopFolder::missing},
    {.name = "desktopIsAFile", .fault = "Desktop is a file", .desktop = desktopFolder::isAFile},
    {.name = "desktopHoldsEarlierReports",
     .fault = "the desktop holds earlier reports of every name the save may pick",
     .desktop = desktopFolder::holdsEarlierReports},
    {.name = "desktopReadOnly",
     .fault = "the desktop is on a read-only file system and holds earlier reports",
     .desktop = desktopFolder::readOnly,
     .saveOperation = "open",
     .saveError = ERROR_ACCESS_DENIED},
    {.name = "desktopFull",
     .fault = "the desktop's file system is full and holds earlier reports",
     .desktop = desktopFolder::full,
     .saveOperation = "write",
     .saveError = ERROR_DISK_FULL},
    {.name = "reportNamesTakenByFolders",
     .fault = "the desktop holds a folder of every name the save may pick",
     .desktop = desktopFolder::namesTakenByFolders,
     .saveOperation = "replace",
     .saveError = ERROR_ACCESS_DENIED},
};

// ---- Helpers ---------------------------------------------------------------------------------

// Names and contents of a folder's entries; a folder's content reads "<folder>".
std::map<std::string, std::string> folderContents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
        contents[utf8(entry.path().filename().wstring())] =
            entry.is_directory() ? "<folder>" : readBytes(entry.path());
    }
    return contents;
}

std::string describe(const std::map<std::string, std::string>& contents) {
    std::string text;
    for (const auto& [name, content] : contents)
        text += name + " (" + std::to_string(content.size()) + " bytes) ";
    return text;
}

void clearFolder(const fs::path& folder) {
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
        SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(entry.path(), ignored);
    }
}

localTime secondsAfter(const localTime& t, int seconds) {
    SYSTEMTIME s{WORD(t.year),   WORD(t.month),  0, WORD(t.day), WORD(t.hour),
                 WORD(t.minute), WORD(t.second), 0};
    FILETIME f;
    SystemTimeToFileTime(&s, &f);
    const uint64_t at =
        ((uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime) + uint64_t(seconds) * 10'000'000;
    f = {DWORD(at), DWORD(at >> 32)};
    FileTimeToSystemTime(&f, &s);
    return {s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond};
}

// Writes a file until the file system is full; returns the error that stopped it, or 0 when
// 64 MiB went in (then the file system is not the small one it should be).
DWORD fillUp(const fs::path& file) {
    HANDLE handle =
        CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return GetLastError();
    const std::string chunk(1 << 16, 'f');
    DWORD error = 0;
    size_t total = 0;
    for (size_t size = chunk.size(); error == 0 && total < (size_t(64) << 20);) {
        DWORD written = 0;
        if (!WriteFile(handle, chunk.data(), DWORD(size), &written, nullptr)) {
            if (size > 1) {
                size /= 2; // what is left may be smaller than a chunk
                continue;
            }
            error = GetLastError();
        }
        total += written;
    }
    CloseHandle(handle);
    return error;
}

// File names of the processes still running in the product's job: the product and whatever it
// started (Wine adds a conhost.exe for each console helper), sorted and blank-separated.
std::string processesInJob(HANDLE job) {
    // A list of up to 64 ids; read through a plain pointer, past the one-element array the
    // header declares.
    std::vector<unsigned char> buffer(offsetof(JOBOBJECT_BASIC_PROCESS_ID_LIST, ProcessIdList) +
                                      64 * sizeof(ULONG_PTR));
    auto* list = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(buffer.data());
    if (!QueryInformationJobObject(job, JobObjectBasicProcessIdList, list, DWORD(buffer.size()), nullptr))
        return "(unknown: " + systemErrorText(GetLastError()) + ")";
    const auto* ids = reinterpret_cast<const ULONG_PTR*>(
        buffer.data() + offsetof(JOBOBJECT_BASIC_PROCESS_ID_LIST, ProcessIdList));
    std::vector<std::string> names;
    for (DWORD i = 0; i < list->NumberOfProcessIdsInList; ++i) {
        std::string name = "#" + std::to_string(ids[i]);
        if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(ids[i]))) {
            wchar_t path[MAX_PATH] = {};
            DWORD size = MAX_PATH;
            if (QueryFullProcessImageNameW(process, 0, path, &size))
                name = utf8(fs::path(std::wstring(path, size)).filename().wstring());
            CloseHandle(process);
        }
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// The processes of the job once none is left, or those still there after timeoutMs.
std::string processesInJobAfter(HANDLE job, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    std::string names = processesInJob(job);
    while (!names.empty() && GetTickCount64() < end) {
        Sleep(50);
        names = processesInJob(job);
    }
    return names;
}

// The runs of one stand-in in the run log (one line per run: the program's own path).
int runsOf(const std::string& log, const std::string& program) {
    int runs = 0;
    size_t start = 0;
    for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = log.substr(start, end - start);
        std::transform(line.begin(), line.end(), line.begin(), [](char c) { return char(tolower(c)); });
        runs += line.size() >= program.size() &&
                line.compare(line.size() - program.size(), program.size(), program) == 0;
    }
    return runs;
}

} // namespace

// ---- The driver ------------------------------------------------------------------------------

class faultTest : public e2eTest, public testing::WithParamInterface<faultRow> {
  protected:
    void TearDown() override {
        const fs::path parent = root.parent_path();
        e2eTest::TearDown();
        if (!HasFailure()) {
            clearMounts();
            // A parameterised test's name holds a '/', so root lies one folder deeper.
            std::error_code ignored;
            if (parent.filename().wstring().rfind(L"tnp-e2e-", 0) == 0) fs::remove(parent, ignored);
        }
    }

    // The folder where the ctest fixture mounted the file system name, or false with the reason.
    bool mounted(const char* name, const char* at, fs::path& folder) {
        const std::string mounts = environmentValue("TONVELO_E2E_MOUNTS");
        if (mounts.empty()) {
            reasonForSkip = "TONVELO_E2E_MOUNTS is not set: run through ctest (fault_e2e), which mounts them";
            return false;
        }
        mountRoot = windowsPathOfUnixPath(mounts);
        const fs::path status = mountRoot / "status" / name;
        if (!fs::exists(status.wstring() + L".mounted")) {
            const std::string failure = readBytes(status.wstring() + L".failed");
            reasonForSkip = "no " + std::string(name) + " file system under " + mounts + ": " +
                            (failure.empty() ? "the ctest fixture fault_e2e_mount did not run" : failure);
            return false;
        }
        folder = mountRoot / at;
        return true;
    }

    void clearMounts() {
        if (mountRoot.empty()) return;
        for (const char* folder : {"small-temp", "full-home\\Desktop", "ro-source"})
            clearFolder(mountRoot / folder);
        for (const char* home : {"full-home", "ro-home"})
            for (const auto& [name, content] : folderContents(mountRoot / home))
                if (name != "Desktop") fs::remove_all(mountRoot / home / name);
    }

    // Sets home and temp for the row; false (with reasonForSkip) when a mount is missing.
    bool arrangeFolders(const faultRow& row) {
        fs::path mount;
        switch (row.temp) {
        case tempFolder::own:
            break;
        case tempFolder::missing:
            temp = root / "no-such-folder";
            break;
        case tempFolder::fillsUp:
        case tempFolder::full:
            if (!mounted("small-temp", "small-temp", mount)) return false;
            temp = mount;
            break;
        case tempFolder::readOnly:
            if (!mounted("ro-desktop", "ro-home\\Desktop", mount)) return false;
            temp = mount;
            break;
        }
        switch (row.desktop) {
        case desktopFolder::plain:
        case desktopFolder::holdsEarlierReports:
        case desktopFolder::namesTakenByFolders:
            break;
        case desktopFolder::missing:
            fs::remove(home / "Desktop");
            break;
        case desktopFolder::isAFile:
            fs::remove(home / "Desktop");
            writeBytes(home / "Desktop", "not a folder");
            break;
        case desktopFolder::readOnly:
            if (!mounted("ro-desktop", "ro-home\\Desktop", mount)) return false;
            home = mount.parent_path();
            break;
        case desktopFolder::full:
            if (!mounted("full-desktop", "full-home\\Desktop", mount)) return false;
            home = mount.parent_path();
            break;
        }
        clearMounts();
        return true;
    }

    // Where earlier reports are put so that they appear on the desktop.
    fs::path earlierReportsFolder(const faultRow& row) const {
        return row.desktop == desktopFolder::readOnly ? mountRoot / "ro-source" : home / "Desktop";
    }

    // Reports (or folders) of every name a save in the next minute may pick.
    void putEarlierReports(const faultRow& row) {
        const localTime from = currentLocalTime();
        for (const std::string& stamp : stampsBetween(from, secondsAfter(from, 60))) {
            const fs::path path = earlierReportsFolder(row) / ("Tonvelo-Pro-Hardwaretest-" + stamp + ".txt");
            if (row.desktop == desktopFolder::namesTakenByFolders)
                fs::create_directory(path);
            else
                writeBytes(path, "earlier report " + stamp + "\r\n");
        }
    }

    // Starts the product with the row's helpers and folders and presses "Check hardware now".
    void startCheck(const faultRow& row) {
        std::string sample = document;
        if (row.nvidia) {
            const std::string amd =
                R"("Name":"AMD Radeon 780M Graphics","AdapterRAM":536870912,"DriverVersion":"31.0.21912.14")";
            const std::string nvidia =
                R"("Name":"NVIDIA GeForce RTX 4070 Laptop GPU","AdapterRAM":4293918720,"DriverVersion":"31.0.15.5222")";
            ASSERT_NE(sample.find(amd), std::string::npos);
            sample.replace(sample.find(amd), amd.size(), nvidia);
        }
        powerShellOut = row.powerShellOut(sample);
        writeBytes(root / "stdout.txt", powerShellOut);
        writeBytes(root / "stderr.txt", row.powerShellErr());
        writeBytes(root / "nvidia-stdout.txt", row.nvidiaOut);
        std::map<std::wstring, std::wstring> variables = {
            {L"FAKE_TOOL_POWERSHELL_STDERR_FILE", (root / "stderr.txt").wstring()},
            {L"FAKE_TOOL_POWERSHELL_EXIT", std::to_wstring(row.powerShellExit)},
            {L"FAKE_TOOL_NVIDIA_SMI_STDOUT_FILE", (root / "nvidia-stdout.txt").wstring()},
            {L"FAKE_TOOL_NVIDIA_SMI_EXIT", std::to_wstring(row.nvidiaExit)},
        };
        if (row.powerShellHangs) variables[L"FAKE_TOOL_HANG"] = L"powershell.exe";
        if (row.nvidiaHangs) variables[L"FAKE_TOOL_HANG"] = L"nvidia-smi.exe";
        ASSERT_NO_FATAL_FAILURE(start(variables));
        if (row.temp == tempFolder::full) {
            // Filled once the window is open, so the logo could still be written at start-up.
            ASSERT_EQ(fillUp(temp / "filler.bin"), DWORD(ERROR_DISK_FULL));
        }
        press(scanButtonCentre);
    }

    // Saves the report: to the folder the row expects, where it is the only change (a new file,
    // or an earlier one of the same name replaced whole); or, for a row whose save fails, the
    // error box with the failure's own text, never "saved", and nothing changed anywhere.
    // Returns the saved report.
    std::string saveAndJudge(const faultRow& row) {
        const bool toHome = row.desktop == desktopFolder::missing || row.desktop == desktopFolder::isAFile;
        const fs::path folder = toHome ? home : home / "Desktop";
        if (row.desktop == desktopFolder::holdsEarlierReports || row.desktop == desktopFolder::readOnly ||
            row.desktop == desktopFolder::full || row.desktop == desktopFolder::namesTakenByFolders) {
            putEarlierReports(row);
        }
        if (row.desktop == desktopFolder::full) {
            const DWORD error = fillUp(folder / "filler.bin");
            EXPECT_EQ(error, DWORD(ERROR_DISK_FULL));
            if (error != ERROR_DISK_FULL) return {};
        }
        std::map<std::string, std::string> homeBefore = folderContents(home);
        std::map<std::string, std::string> folderBefore = folderContents(folder);

        const localTime before = currentLocalTime();
        const messageBox box = saveAndCloseBox();
        const localTime after = currentLocalTime();
        EXPECT_NE(box.box, nullptr) << "no message box";
        if (box.box == nullptr) return {};
        EXPECT_EQ(box.owner, window);
        std::vector<std::string> candidates;
        for (const std::string& stamp : stampsBetween(before, after))
            candidates.push_back(
                joinPath(utf8(folder.wstring()), "Tonvelo-Pro-Hardwaretest-" + stamp + ".txt"));

        if (row.saveOperation == nullptr) {
            EXPECT_EQ(utf8(box.caption), tr("saved_title"));
            std::string saved;
            for (const std::string& path : candidates)
                if (utf8(box.text) == format(tr("saved_message"), {path})) saved = path;
            EXPECT_FALSE(saved.empty()) << utf8(box.text);
            if (saved.empty()) return {};
            const std::string report = readBytes(utf16(saved));
            folderBefore[utf8(fs::path(utf16(saved)).filename().wstring())] = report;
            EXPECT_EQ(folderContents(folder), folderBefore) << describe(folderContents(folder));
            if (!toHome) {
                EXPECT_EQ(folderContents(home), homeBefore) << describe(folderContents(home));
            }
            return report;
        }

        EXPECT_EQ(utf8(box.caption), tr("error_title"));
        bool explained = false;
        for (const std::string& path : candidates)
            explained = explained || utf8(box.text) == std::string(row.saveOperation) + " " + path + ": " +
                                                           systemErrorText(row.saveError);
        EXPECT_TRUE(explained) << utf8(box.text);
        const messageBox second = waitForMessageBox(*product, 2000);
        EXPECT_EQ(second.box, nullptr) << "a second box: " << utf8(second.text);
        if (second.box != nullptr) closeMessageBox(second);
        EXPECT_EQ(folderContents(folder), folderBefore) << describe(folderContents(folder));
        EXPECT_EQ(folderContents(home), homeBefore) << describe(folderContents(home));
        // The report stays: the save button is still enabled.
        const shownState finished{false, 100,      tr("finished"),
                                  "",    "report", std::make_shared<HardwareResult>()};
        EXPECT_TRUE(shows(finished, buttonsRegion, "after-failed-save"));
        return {};
    }

    // A finished check: its report holds what the row's output and the measured values give.
    void judgeReport(const faultRow& row, const std::string& report) {
        measuredValues measured;
        ASSERT_TRUE(parseMeasured(report, measured)) << report;
        if (row.wholeReportFromDocument) {
            const auto record = expectedRecord(powerShellOut, measured);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(report, buildReportAt(*record, measured.created));
        }
        if (row.checkReport != nullptr) row.checkReport(reportLines(report), measured);
    }

    fs::path mountRoot;
    std::string reasonForSkip;
    std::string powerShellOut;
};

TEST_P(faultTest, losesNothingAndLeavesNothingBehind) {
    const faultRow& row = GetParam();
    SCOPED_TRACE(row.fault);
    if (!arrangeFolders(row)) GTEST_SKIP() << reasonForSkip;
    ASSERT_NO_FATAL_FAILURE(startCheck(row));

    switch (row.end) {
    case checkEnd::fails:
        EXPECT_TRUE(shows(failedState(row.error()), wholeClient, "failed"));
        break;
    case checkEnd::holdsAtStage: {
        // No time limit: the creep stops at 92 % and the stage's text stays while the helper runs.
        const shownState held{true, 92, tr(row.heldAt), "", "", nullptr};
        ASSERT_TRUE(shows(held, wholeClient, "held"));
        const std::string running = processesInJob(product->job);
        EXPECT_NE(running.find(row.nvidia ? "nvidia-smi.exe" : "powershell.exe"), std::string::npos)
            << running;
        Sleep(3000);
        EXPECT_TRUE(shows(held, wholeClient, "still-held"));
        break;
    }
    case checkEnd::succeeds: {
        ASSERT_TRUE(finishedCheckShown());
        const std::string report = saveAndJudge(row);
        if (row.saveOperation == nullptr && !report.empty()) judgeReport(row, report);
        break;
    }
    }

    // Closing ends the product, and with it any helper it still waits for.
    press(closeButtonCentre);
    EXPECT_EQ(exitStatus(), "0");
    EXPECT_EQ(processesInJobAfter(product->job, busyMachineWaitMs), "") << "outlived the window";
    const std::string log = readBytes(root / "runs.txt");
    EXPECT_EQ(runsOf(log, "\\powershell.exe"), 1) << log;
    EXPECT_EQ(runsOf(log, "\\nvidia-smi.exe"), row.nvidia ? 1 : 0) << log;
    if (row.temp == tempFolder::full) fs::remove(temp / "filler.bin");
    if (row.temp == tempFolder::missing) {
        EXPECT_FALSE(fs::exists(temp)) << "the product made the missing temporary folder";
    } else {
        EXPECT_EQ(leftoverTemporaryFiles(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(powerShell, faultTest, testing::ValuesIn(powerShellRows), rowName);
INSTANTIATE_TEST_SUITE_P(nvidiaSmi, faultTest, testing::ValuesIn(nvidiaRows), rowName);
INSTANTIATE_TEST_SUITE_P(temporaryFolder, faultTest, testing::ValuesIn(temporaryFolderRows), rowName);
INSTANTIATE_TEST_SUITE_P(desktop, faultTest, testing::ValuesIn(desktopRows), rowName);
