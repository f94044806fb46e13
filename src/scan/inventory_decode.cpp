#include "scan/inventory_document.h"

#include <exception>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "text/text_helpers.h"
#include "text/utf8.h"

namespace {

// ordered_json keeps the members in document order, so of two keys that differ only in
// letter case the later one wins, as it would when reading the text front to back.
using json = nlohmann::ordered_json;

// One named member of a JSON object: exactly one of the two targets is set.
struct member {
    const char* name;
    std::string* text = nullptr;
    double* number = nullptr;
};

bool fail(std::string& reason, std::string_view where, std::string_view what) {
    reason = std::string(where) + ": " + std::string(what);
    return false;
}

bool readScalar(const json& value, const member& target, std::string_view where, std::string& reason) {
    if (value.is_null()) return true;
    if (target.text) {
        if (!value.is_string()) return fail(reason, where, "a text was expected");
        *target.text = value.get_ref<const json::string_t&>();
        return true;
    }
    // Integers, unsigned integers and floats all become 64-bit floats.
    if (!value.is_number()) return fail(reason, where, "a number was expected");
    *target.number = value.get<double>();
    return true;
}

// Fills the named members of one object; other members are ignored, null leaves the zero value.
bool readObject(const json& value, std::initializer_list<member> members, std::string_view where,
                std::string& reason) {
    if (value.is_null()) return true;
    if (!value.is_object()) return fail(reason, where, "an object was expected");
    for (const auto& [key, item] : value.items()) {
        for (const member& m : members) {
            if (!equalIgnoringAsciiCase(key, m.name)) continue;
            if (!readScalar(item, m, std::string(where) + "." + m.name, reason)) return false;
        }
    }
    return true;
}

bool readGPU(const json& value, psInfo::GPUInfo& gpu, std::string_view where, std::string& reason) {
    return readObject(value,
                      {{"Name", &gpu.Name},
                       {"AdapterRAM", nullptr, &gpu.AdapterRAM},
                       {"DriverVersion", &gpu.DriverVersion},
                       {"DriverDate", &gpu.DriverDate},
                       {"PNPDeviceID", &gpu.PNPDeviceID},
                       {"Status", &gpu.Status}},
                      where, reason);
}

bool readNPU(const json& value, psInfo::NPUInfo& npu, std::string_view where, std::string& reason) {
    return readObject(value, {{"Name", &npu.Name}, {"Status", &npu.Status}}, where, reason);
}

// A list replaces any earlier one; a null entry still counts as an all-zero entry.
template <typename Entry, typename Reader>
bool readList(const json& value, std::vector<Entry>& list, Reader readEntry, std::string_view where,
              std::string& reason) {
    list.clear();
    if (value.is_null()) return true;
    if (!value.is_array()) return fail(reason, where, "an array was expected");
    for (const json& item : value) {
        Entry entry;
        const std::string at = std::string(where) + "[" + std::to_string(list.size()) + "]";
        if (!readEntry(item, entry, at, reason)) return false;
        list.push_back(std::move(entry));
    }
    return true;
}

bool readDocument(const json& root, psInfo& doc, std::string& reason) {
    if (root.is_null()) return true;
    if (!root.is_object()) return fail(reason, "document", "an object was expected");
    for (const auto& [key, item] : root.items()) {
        bool ok = true;
        if (equalIgnoringAsciiCase(key, "OS")) {
            ok = readObject(item,
                            {{"Caption", &doc.OS.Caption},
                             {"Version", &doc.OS.Version},
                             {"OSArchitecture", &doc.OS.OSArchitecture},
                             {"BuildNumber", &doc.OS.BuildNumber},
                             {"FreePhysicalMemory", nullptr, &doc.OS.FreePhysicalMemory},
                             {"TotalVisibleMemorySize", nullptr, &doc.OS.TotalVisibleMemorySize}},
                            "OS", reason);
        } else if (equalIgnoringAsciiCase(key, "CPU")) {
            ok = readObject(item,
                            {{"Name", &doc.CPU.Name},
                             {"Cores", nullptr, &doc.CPU.Cores},
                             {"Threads", nullptr, &doc.CPU.Threads},
                             {"MaxClockMHz", nullptr, &doc.CPU.MaxClockMHz}},
                            "CPU", reason);
        } else if (equalIgnoringAsciiCase(key, "Disk")) {
            ok = readObject(item,
                            {{"DeviceID", &doc.Disk.DeviceID},
                             {"FreeSpace", nullptr, &doc.Disk.FreeSpace},
                             {"Size", nullptr, &doc.Disk.Size}},
                            "Disk", reason);
        } else if (equalIgnoringAsciiCase(key, "GPUs")) {
            ok = readList(item, doc.GPUs, readGPU, "GPUs", reason);
        } else if (equalIgnoringAsciiCase(key, "NPUs")) {
            ok = readList(item, doc.NPUs, readNPU, "NPUs", reason);
        } else if (equalIgnoringAsciiCase(key, "InstalledMemory")) {
            ok = readScalar(item, {"InstalledMemory", nullptr, &doc.InstalledMemory}, "InstalledMemory",
                            reason);
        }
        if (!ok) return false;
    }
    return true;
}

} // namespace

decodeOutcome decodeInventory(std::string_view text) {
    decodeOutcome outcome;
    try {
        // The JSON reader refuses invalid UTF-8 outright; each invalid byte becomes U+FFFD
        // first. Outside strings such a character is still a syntax error, as it should be.
        const std::string clean = sanitizeUtf8(text);
        // The reader would skip a leading byte-order mark; the output must be JSON and white
        // space only.
        if (clean.rfind("\xEF\xBB\xBF", 0) == 0) {
            outcome.reason = "byte-order mark before the document";
            return outcome;
        }
        // The reader takes a NUL byte for the end of its input, so a document followed by NUL
        // and anything at all would pass. JSON has no place for a raw NUL (inside a text it is
        // written \u0000), so the output is then not one value and white space.
        if (const size_t nul = clean.find('\0'); nul != std::string::npos) {
            outcome.reason = "NUL byte at offset " + std::to_string(nul);
            return outcome;
        }
        // No exceptions, no comments; strict: anything after the value but white space fails.
        const json root = json::parse(clean, nullptr, false, false);
        if (root.is_discarded()) {
            outcome.reason = "malformed JSON";
            return outcome;
        }
        psInfo doc;
        if (!readDocument(root, doc, outcome.reason)) return outcome;
        outcome.document = std::move(doc);
        outcome.ok = true;
    } catch (const std::exception& e) {
        outcome = decodeOutcome{};
        outcome.reason = e.what();
    } catch (...) {
        outcome = decodeOutcome{};
        outcome.reason = "unexpected failure while decoding";
    }
    return outcome;
}
