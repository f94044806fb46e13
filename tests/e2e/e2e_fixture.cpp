#include "e2e_fixture.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "evaluation/report_file.h"
#include "platform/ui_language.h"
#include "render/fonts.h"
#include "render/logo.h"
#include "text/format.h"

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

size_t firstBenchmarkLine(const std::vector<std::string>& lines) {
    // The sections above it differ in length from PC to PC (a use's limit takes a line).
    const auto heading = std::find(lines.begin(), lines.end(), tr("benchmarks"));
    return heading == lines.end() ? lines.size() : size_t(heading - lines.begin()) + 2;
}

bool parseMeasured(const std::string& report, measuredValues& m) {
    const std::vector<std::string> lines = reportLines(report);
    const size_t b = firstBenchmarkLine(lines);
    if (lines.size() < 3 || b + 5 > lines.size()) return false;
    std::smatch match;
    if (!std::regex_search(lines[2], match, std::regex(R"((\d\d)\.(\d\d)\.(\d{4}) (\d\d):(\d\d):(\d\d)$)")))
        return false;
    m.created = {std::stoi(match[3]), std::stoi(match[2]), std::stoi(match[1]),
                 std::stoi(match[4]), std::stoi(match[5]), std::stoi(match[6])};
    if (!std::regex_search(lines[b], match, std::regex(R"((\d+\.\d\d) GOPS$)"))) return false;
    m.cpu = std::stod(match[1]);
    if (!std::regex_search(lines[b + 1], match, std::regex(R"((\d+\.\d\d) GB/s$)"))) return false;
    m.memory = std::stod(match[1]);
    if (!std::regex_search(lines[b + 2], match, std::regex(R"((\d+) MB/s .* (\d+) MB/s .*$)"))) return false;
    m.write = std::stod(match[1]);
    m.read = std::stod(match[2]);
    if (!std::regex_search(lines[b + 3], match, std::regex(R"((\d+) GFLOPS \((.+)\)$)"))) return false;
    m.cpuVector = std::stod(match[1]);
    m.cpuVectorPath = match[2];
    // Where other programs took much of the processor during the check, a line under the figure
    // says how much. It only appears above the threshold, so a share that rounds to it is
    // taken as just above.
    size_t gpuAt = b + 4;
    if (std::regex_search(lines[gpuAt], match, std::regex(R"(^ {29}\S.* (\d+) %)"))) {
        m.busyShare = std::max(std::stod(match[1]) / 100, 0.2001);
        ++gpuAt;
        if (gpuAt >= lines.size()) return false;
    }
    // The graphics card: a figure with its feature level, or why there is none.
    const std::string gpuLine = lines[gpuAt];
    const size_t value = gpuLine.find(": ");
    if (value == std::string::npos) return false;
    const std::string gpuValue = gpuLine.substr(gpuLine.find_first_not_of(' ', value + 1));
    if (std::regex_search(gpuValue, match,
                          std::regex(R"(^(\d+) GFLOPS \xC2\xB7 Direct3D 12 feature level (\S+)$)"))) {
        m.gpuCompute = std::stod(match[1]);
        m.featureLevel = match[2];
    } else {
        m.gpuTestError = gpuValue;
    }
    // The report names DirectML only where DMLCreateDevice gave a device (and the library is there).
    m.directMLDevice = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind(tr("acceleration") + ":", 0) == 0 &&
               line.find("DirectML=true") != std::string::npos;
    });
    return true;
}

namespace {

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

shownState failedState(const std::string& error) {
    // The kind the product gives each of its error texts, for the hint the panel shows.
    const auto startsWith = [&error](const std::string& start) { return error.rfind(start, 0) == 0; };
    checkFailure failure = failureUnreadable;
    if (startsWith(tr("powershell_error")))
        failure = failurePowerShell;
    else if (startsWith(tr("unexpected_error")))
        failure = failureUnexpected;
    else if (startsWith(format(tr("err_query_timeout"), {int64_t(0)}).substr(0, 20)))
        failure = failureTimeout;
    return {false, 100, tr("failed"), error, "", nullptr, failure};
}

bool modeIs(const char* mode) {
    return environmentValue("TONVELO_E2E_MODE") == mode;
}
