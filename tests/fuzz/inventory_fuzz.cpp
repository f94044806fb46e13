// The inventory document (PowerShell's standard output, any bytes) through everything that
// reads it without touching the machine: decoding, mapping, the adapter choice, evaluation,
// cards and report. A decoded document is written out again as JSON and must decode to itself.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "evaluation/cards.h"
#include "evaluation/evaluate.h"
#include "evaluation/report.h"
#include "fuzz_support.h"
#include "scan/gpu_selection.h"
#include "scan/inventory_document.h"

namespace {

// ---- a JSON writer of its own, for the round trip ---------------------------------------------

void writeText(std::string& out, std::string_view text) {
    // Only the quote, the backslash and bytes below 0x20 are escaped, which is what JSON requires.
    // Bytes from 0x80 up are copied unchanged, so the output is well-formed UTF-8 only if the text
    // was.
    out += '"';
    for (char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, pass the test for
        // control characters and index outside the digit table.
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

void writeNumber(std::string& out, double value) {
    // JSON has no word for infinity and to_chars would write "inf", so a number too large for a
    // double stands in for it.
    if (std::isinf(value)) {
        out += value > 0 ? "1e999" : "-1e999"; // what gave the infinity in the first place
        return;
    }
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so the round trip loses nothing. It adds no terminating zero; the returned pointer marks the
    // end of the text.
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// One member of a JSON object, holding either a text or a number. Exactly one pointer must be set:
// writeObject looks at text first and otherwise dereferences number without a check. The pointers
// refer to values owned by the document, which must outlive the call.
struct field {
    const char* name;
    const std::string* text = nullptr;
    const double* number = nullptr;
};

void writeObject(std::string& out, std::initializer_list<field> fields) {
    out += '{';
    for (const field& f : fields) {
        // A written value ends in a quote or a digit, so an opening brace at the end can only mean
        // that no member has been written yet.
        if (out.back() != '{') out += ',';
        writeText(out, f.name);
        out += ':';
        if (f.text)
            writeText(out, *f.text);
        else
            writeNumber(out, *f.number);
    }
    out += '}';
}

// The keys must be the ones decodeInventory looks for, as the text goes straight back to it. A
// field added to psInfo belongs both here and in sameDocument, otherwise the round trip doesn't
// cover it.
std::string writeDocument(const psInfo& d) {
    std::string out = "{\"OS\":";
    writeObject(out, {{"Caption", &d.OS.Caption},
                      {"Version", &d.OS.Version},
                      {"OSArchitecture", &d.OS.OSArchitecture},
                      {"BuildNumber", &d.OS.BuildNumber},
                      {"FreePhysicalMemory", nullptr, &d.OS.FreePhysicalMemory},
                      {"TotalVisibleMemorySize", nullptr, &d.OS.TotalVisibleMemorySize}});
    out += ",\"CPU\":";
    writeObject(out, {{"Name", &d.CPU.Name},
                      {"Cores", nullptr, &d.CPU.Cores},
                      {"Threads", nullptr, &d.CPU.Threads},
                      {"MaxClockMHz", nullptr, &d.CPU.MaxClockMHz}});
    out += ",\"GPUs\":[";
    for (const psInfo::GPUInfo& g : d.GPUs) {
        // The bracket plays the part that the brace plays in writeObject: after the first adapter
        // the text ends in a closing brace. An empty list comes out as [].
        if (out.back() != '[') out += ',';
        writeObject(out, {{"Name", &g.Name},
                          {"AdapterRAM", nullptr, &g.AdapterRAM},
                          {"DriverVersion", &g.DriverVersion},
                          {"DriverDate", &g.DriverDate},
                          {"PNPDeviceID", &g.PNPDeviceID},
                          {"Status", &g.Status}});
    }
    out += "],\"Disk\":";
    writeObject(out, {{"DeviceID", &d.Disk.DeviceID},
                      {"FreeSpace", nullptr, &d.Disk.FreeSpace},
                      {"Size", nullptr, &d.Disk.Size}});
    out += ",\"NPUs\":[";
    for (const psInfo::NPUInfo& n : d.NPUs) {
        if (out.back() != '[') out += ',';
        writeObject(out, {{"Name", &n.Name}, {"Status", &n.Status}});
    }
    out += "],\"InstalledMemory\":";
    // The installed memory is a plain number at the top level, not a member of the OS object.
    writeNumber(out, d.InstalledMemory);
    out += '}';
    return out;
}

// NaN is unequal to itself under ==, so two NaNs are matched explicitly. Unlike a comparison of
// bits, this treats 0 and -0 as the same.
bool sameNumber(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The list lengths are compared along with the single fields. The loops below run only while
// everything is equal so far, so indexing b with positions from a stays in range.
bool sameDocument(const psInfo& a, const psInfo& b) {
    bool same = a.OS.Caption == b.OS.Caption && a.OS.Version == b.OS.Version &&
                a.OS.OSArchitecture == b.OS.OSArchitecture && a.OS.BuildNumber == b.OS.BuildNumber &&
                sameNumber(a.OS.FreePhysicalMemory, b.OS.FreePhysicalMemory) &&
                sameNumber(a.OS.TotalVisibleMemorySize, b.OS.TotalVisibleMemorySize) &&
                a.CPU.Name == b.CPU.Name && sameNumber(a.CPU.Cores, b.CPU.Cores) &&
                sameNumber(a.CPU.Threads, b.CPU.Threads) &&
                sameNumber(a.CPU.MaxClockMHz, b.CPU.MaxClockMHz) && a.Disk.DeviceID == b.Disk.DeviceID &&
                sameNumber(a.Disk.FreeSpace, b.Disk.FreeSpace) && sameNumber(a.Disk.Size, b.Disk.Size) &&
                sameNumber(a.InstalledMemory, b.InstalledMemory) && a.GPUs.size() == b.GPUs.size() &&
                a.NPUs.size() == b.NPUs.size();
    for (size_t i = 0; same && i < a.GPUs.size(); ++i) {
        const psInfo::GPUInfo &x = a.GPUs[i], &y = b.GPUs[i];
        same = x.Name == y.Name && sameNumber(x.AdapterRAM, y.AdapterRAM) &&
               x.DriverVersion == y.DriverVersion && x.DriverDate == y.DriverDate &&
               x.PNPDeviceID == y.PNPDeviceID && x.Status == y.Status;
    }
    for (size_t i = 0; same && i < a.NPUs.size(); ++i)
        same = a.NPUs[i].Name == b.NPUs[i].Name && a.NPUs[i].Status == b.NPUs[i].Status;
    return same;
}

// Covers every text that writeDocument writes. It has to hold before the document is written out,
// because writeText passes bytes from 0x80 up through unchanged.
bool everyTextWellFormed(const psInfo& d) {
    bool ok = wellFormedUtf8(d.OS.Caption) && wellFormedUtf8(d.OS.Version) &&
              wellFormedUtf8(d.OS.OSArchitecture) && wellFormedUtf8(d.OS.BuildNumber) &&
              wellFormedUtf8(d.CPU.Name) && wellFormedUtf8(d.Disk.DeviceID);
    for (const psInfo::GPUInfo& g : d.GPUs)
        ok = ok && wellFormedUtf8(g.Name) && wellFormedUtf8(g.DriverVersion) &&
             wellFormedUtf8(g.DriverDate) && wellFormedUtf8(g.PNPDeviceID) && wellFormedUtf8(g.Status);
    for (const psInfo::NPUInfo& n : d.NPUs)
        ok = ok && wellFormedUtf8(n.Name) && wellFormedUtf8(n.Status);
    return ok;
}

// The later stages' values, chosen by the input's bytes so that every branch of the evaluation
// can be reached: library and processor flags, CUDA, and test results from 0 to very large.
void fillMeasurements(HardwareResult& r, std::string_view input) {
    // The values are a pure function of the input: each byte is mixed in by an exclusive or and a
    // multiplication that wraps modulo 2^64. A saved input therefore gives the same measurements
    // again. An empty input leaves the starting value as it is.
    uint64_t h = 1469598103934665603ull;
    for (char c : input)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // Each flag has a bit of its own, so all 64 combinations are possible. Low bits 100110, which
    // is 38, set DirectML (2), SSE42 (4) and CUDA (32) and clear the other three.
    r.DirectX12 = h & 1, r.DirectML = h & 2, r.SSE42 = h & 4, r.AVX = h & 8, r.AVX2 = h & 16, r.CUDA = h & 32;
    static constexpr double measured[] = {0, 0.25, 12.5, 850, 1e9};
    // The figures start at bit 8, above the flag bits, and each uses a different shift so that
    // they vary separately. The remainder is 0 to 4 and must match the length of the table; 3, for
    // example, selects 850.
    r.CPUGOps = measured[(h >> 8) % 5];
    r.MemoryGBps = measured[(h >> 16) % 5];
    r.DiskWriteMBps = measured[(h >> 24) % 5];
    r.DiskReadMBps = measured[(h >> 32) % 5];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const decodeOutcome decoded = decodeInventory(input);
    if (!decoded.ok) {
        require(!decoded.reason.empty(), "a failed decode says why");
        return 0;
    }
    const psInfo& document = decoded.document;
    require(everyTextWellFormed(document), "decoded texts are well-formed UTF-8");

    // The comparison is between two decoded documents, not between texts, so the layout of the
    // original input plays no part.
    const decodeOutcome again = decodeInventory(writeDocument(document));
    require(again.ok, "the document written out again decodes");
    require(sameDocument(again.document, document), "the document written out again decodes to itself");

    HardwareResult record = mapInventory(document);
    // Written as "not below 0" rather than "at least 0" because a comparison with NaN is false:
    // these checks rule out negative sizes but let NaN through.
    require(!(record.RAMGB < 0) && !(record.VisibleRAMGB < 0) && !(record.FreeRAMGB < 0) &&
                !(record.FreeDiskGB < 0) && !(record.DiskSizeGB < 0),
            "mapped sizes are never negative");
    require(!(record.RAMGB < record.VisibleRAMGB), "the memory counted is never below the visible amount");
    require(record.NPU == !document.NPUs.empty(), "NPU follows the NPU list");
    // The mapping leaves the adapter fields empty, so the choice has to run before the vendor, the
    // name and the video memory are checked.
    chooseGPU(record, document);
    require(record.GPUVendor == "NVIDIA" || record.GPUVendor == "AMD" || record.GPUVendor == "Intel" ||
                record.GPUVendor == "Unknown",
            "the vendor is one of four texts");
    // This holds for an empty adapter list too.
    require(!record.GPUName.empty(), "an adapter name or the not-detected text");
    require(!(record.VRAMGB < 0), "video memory is never negative");

    // The flags and figures must be in place before evaluateResult, or it would judge only what a
    // new record starts with. The cards are made from the evaluated record, and the report comes
    // last.
    fillMeasurements(record, input);
    evaluateResult(record);
    record.Cards = resultCards(record);
    // The number of cards is fixed; missing hardware or a test result of 0 doesn't drop one.
    require(record.Cards.size() == 6, "six cards");
    require(record.Level >= levelBad && record.Level <= levelExcellent, "a level from 0 to 3");
    for (const ResultCard& card : record.Cards)
        require(wellFormedUtf8(card.Value) && wellFormedUtf8(card.Detail), "cards are well-formed UTF-8");
    // The time is a fixed argument, so the report depends on the input alone and a failure can be
    // repeated.
    const std::string report = buildReportAt(record, localTime{2024, 5, 17, 9, 30, 0});
    require(wellFormedUtf8(report), "the report is well-formed UTF-8");
    return 0;
}
