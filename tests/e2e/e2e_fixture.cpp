#include "e2e_fixture.h"

#include <cmath>
#include <regex>

#include "check/pipeline.h"
#include "evaluation/report_file.h"
#include "platform/ui_language.h"
#include "render/fonts.h"
#include "render/logo.h"
#include "scan/inventory_document.h"

namespace fs = std::filesystem;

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

namespace {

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

} // namespace

std::shared_ptr<const HardwareResult> expectedRecord(const std::string& document, const measuredValues& m,
                                                     const videoMemorySources& videoMemory) {
    documentForSteps = document;
    measuredForSteps = m;
    scanSteps steps;
    steps.collect = documentQuery;
    steps.cpu = measuredCpu;
    steps.memory = measuredMemory;
    steps.disk = measuredDisk;
    steps.videoMemory = videoMemory;
    // The product's own graphics card test ran in its child; this process answers no child
    // switch, and no DirectML.dll lies in the test prefix, so DirectML is false either way.
    steps.gpu = [](const std::optional<pciIds>&) {
        gpuTestOutcome outcome;
        outcome.Error = "not run by the test driver";
        return outcome;
    };
    return runFullScan(steps).result;
}

shownState failedState(const std::string& error) {
    return {false, 100, tr("failed"), error, "", nullptr};
}

bool modeIs(const char* mode) {
    return environmentValue("TONVELO_E2E_MODE") == mode;
}
