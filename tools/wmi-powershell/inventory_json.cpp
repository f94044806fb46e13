#include "inventory_json.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <regex>
#include <string_view>

#include "scan/powershell_script.h"

namespace {

// Each list names the properties one statement of the script selects, in its order.
constexpr std::array<propertySpec, 6> osProperties = {{
    {"Caption", propertyKind::text},
    {"Version", propertyKind::text},
    {"OSArchitecture", propertyKind::text},
    {"BuildNumber", propertyKind::text},
    {"FreePhysicalMemory", propertyKind::number},
    {"TotalVisibleMemorySize", propertyKind::number},
}};

constexpr std::array<propertySpec, 4> cpuProperties = {{
    {"Name", propertyKind::text},
    {"NumberOfCores", propertyKind::unsigned32},
    {"NumberOfLogicalProcessors", propertyKind::unsigned32},
    {"MaxClockSpeed", propertyKind::unsigned32},
}};

constexpr std::array<propertySpec, 6> gpuProperties = {{
    {"Name", propertyKind::text},
    {"AdapterRAM", propertyKind::unsigned32},
    {"DriverVersion", propertyKind::text},
    // PowerShell turns the CIM datetime into a date; the CIM text itself serves here.
    {"DriverDate", propertyKind::text},
    {"PNPDeviceID", propertyKind::text},
    {"Status", propertyKind::text},
}};

constexpr std::array<propertySpec, 3> diskProperties = {{
    {"DeviceID", propertyKind::text},
    {"FreeSpace", propertyKind::number},
    {"Size", propertyKind::number},
}};

// Name and Status go into the document; ClassGuid only selects.
constexpr std::array<propertySpec, 3> pnpProperties = {{
    {"Name", propertyKind::text},
    {"Status", propertyKind::text},
    {"ClassGuid", propertyKind::text},
}};
constexpr std::array<std::string_view, 2> npuKeys = {"Name", "Status"};

constexpr std::array<propertySpec, 1> memoryProperties = {{
    {"Capacity", propertyKind::number},
}};

constexpr std::size_t maxNpus = 8;

template <std::size_t N>
std::array<std::string_view, N> keysOf(const std::array<propertySpec, N>& properties) {
    std::array<std::string_view, N> keys;
    for (std::size_t i = 0; i < N; ++i)
        keys[i] = properties[i].Name;
    return keys;
}

template <std::size_t N>
void appendRow(std::string& out, const std::array<propertySpec, N>& properties, const wmiRow& row) {
    auto keys = keysOf(properties);
    appendObject(out, keys, row);
}

const std::string* textOf(const jsonValue& value) {
    return std::get_if<std::string>(&value);
}

std::optional<double> numberOf(const jsonValue& value) {
    if (auto* u = std::get_if<std::uint64_t>(&value)) return static_cast<double>(*u);
    if (auto* s = std::get_if<std::int64_t>(&value)) return static_cast<double>(*s);
    if (auto* d = std::get_if<double>(&value)) return *d;
    return std::nullopt;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

std::string systemDrive() {
    wchar_t buffer[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"SystemDrive", buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    int size =
        WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), text.data(), size, nullptr, nullptr);
    return text;
}

// $os: one object, or null when the class has no instance.
std::optional<wmiFailure> appendOs(std::string& out, const wmiConnection& connection) {
    std::vector<wmiRow> rows;
    if (auto failure = queryInstances(connection, "Win32_OperatingSystem", osProperties, rows))
        return failure;
    if (rows.empty()) {
        out += "null";
    } else {
        appendRow(out, osProperties, rows.front());
    }
    return std::nullopt;
}

// $cpu: the first processor's name, the sums of cores and logical processors and the largest
// maximum clock over all processors. Missing values are left out; like Measure-Object the
// sums are doubles (written 8, not 8.0), and a maximum over no values stays null.
std::optional<wmiFailure> appendCpu(std::string& out, const wmiConnection& connection) {
    std::vector<wmiRow> rows;
    if (auto failure = queryInstances(connection, "Win32_Processor", cpuProperties, rows)) return failure;
    double cores = 0;
    double threads = 0;
    std::optional<double> maxClock;
    for (const wmiRow& row : rows) {
        if (auto n = numberOf(row[1])) cores += *n;
        if (auto n = numberOf(row[2])) threads += *n;
        if (auto n = numberOf(row[3])) maxClock = std::max(maxClock.value_or(*n), *n);
    }
    constexpr std::array<std::string_view, 4> keys = {"Name", "Cores", "Threads", "MaxClockMHz"};
    std::array<jsonValue, 4> values = {
        rows.empty() ? jsonValue{} : rows.front()[0],
        cores,
        threads,
        maxClock ? jsonValue{*maxClock} : jsonValue{},
    };
    appendObject(out, keys, values);
    return std::nullopt;
}

// $gpus: every video controller, always an array.
std::optional<wmiFailure> appendGpus(std::string& out, const wmiConnection& connection) {
    std::vector<wmiRow> rows;
    if (auto failure = queryInstances(connection, "Win32_VideoController", gpuProperties, rows))
        return failure;
    out += '[';
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) out += ',';
        appendRow(out, gpuProperties, rows[i]);
    }
    out += ']';
    return std::nullopt;
}

// $disk: the logical disk whose DeviceID is %SystemDrive%, or null. The match is made here
// rather than in a WQL filter, so no drive text needs escaping; WQL's "=" ignores letter case,
// and so does this comparison.
std::optional<wmiFailure> appendDisk(std::string& out, const wmiConnection& connection) {
    std::vector<wmiRow> rows;
    if (auto failure = queryInstances(connection, "Win32_LogicalDisk", diskProperties, rows)) return failure;
    std::string drive = systemDrive();
    for (const wmiRow& row : rows) {
        const std::string* id = textOf(row[0]);
        if (!drive.empty() && id && equalIgnoringAsciiCase(*id, drive)) {
            appendRow(out, diskProperties, row);
            return std::nullopt;
        }
    }
    out += "null";
    return std::nullopt;
}

// $npus: the first 8 Plug and Play devices of the NPU class or with a matching name, always
// an array.
std::optional<wmiFailure> appendNpus(std::string& out, const wmiConnection& connection) {
    std::vector<wmiRow> rows;
    if (auto failure = queryInstances(connection, "Win32_PnPEntity", pnpProperties, rows)) return failure;
    out += '[';
    std::size_t written = 0;
    for (const wmiRow& row : rows) {
        const std::string* name = textOf(row[0]);
        const std::string* classGuid = textOf(row[2]);
        if (!looksLikeNpu(name ? *name : "", classGuid ? *classGuid : "")) continue;
        if (written > 0) out += ',';
        appendObject(out, npuKeys, std::span<const jsonValue>(row.data(), npuKeys.size()));
        if (++written == maxNpus) break;
    }
    out += ']';
    return std::nullopt;
}

// $mem: the sum of the memory modules' capacities, a double as Measure-Object gives it (Wine
// hands each Capacity over as text); null where the query fails, as the script's try makes it.
std::optional<wmiFailure> appendInstalledMemory(std::string& out, const wmiConnection& connection) {
    std::vector<wmiRow> rows;
    if (queryInstances(connection, "Win32_PhysicalMemory", memoryProperties, rows)) {
        out += "null";
        return std::nullopt;
    }
    double sum = 0;
    for (const wmiRow& row : rows)
        if (auto n = numberOf(row[0])) sum += *n;
    appendValue(out, sum);
    return std::nullopt;
}

} // namespace

bool looksLikeNpu(std::string_view name, std::string_view classGuid) {
    // -eq compares texts without regard to case; -match is a case-insensitive search, which
    // ECMAScript with icase matches for the pattern's ASCII words.
    static const std::regex pattern(std::string(npuNamePattern), std::regex::ECMAScript | std::regex::icase);
    return equalIgnoringAsciiCase(classGuid, npuClassGuid) ||
           std::regex_search(name.begin(), name.end(), pattern);
}

inventoryResult buildInventoryJson(const wmiConnection& connection) {
    using appendPart = std::optional<wmiFailure> (*)(std::string&, const wmiConnection&);
    struct member {
        std::string_view Key;
        appendPart Append;
    };
    constexpr std::array<member, 6> members = {{
        {"OS", appendOs},
        {"CPU", appendCpu},
        {"GPUs", appendGpus},
        {"Disk", appendDisk},
        {"NPUs", appendNpus},
        {"InstalledMemory", appendInstalledMemory},
    }};
    inventoryResult result;
    result.Json += '{';
    for (std::size_t i = 0; i < members.size(); ++i) {
        appendKey(result.Json, members[i].Key, i == 0);
        // The script runs with $ErrorActionPreference='Stop': the first failure ends it.
        if (auto failure = members[i].Append(result.Json, connection)) {
            result.Json.clear();
            result.Failure = std::move(failure);
            return result;
        }
    }
    result.Json += '}';
    return result;
}
