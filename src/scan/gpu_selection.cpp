#include "scan/gpu_selection.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process.h"
#include "scan/windows_path.h"
#include "text/case_map.h"
#include "text/catalogue.h"
#include "text/text_helpers.h"
#include "text/utf8.h"

namespace {

// One below the lowest score, so the first adapter is always taken at first.
constexpr int64_t noAdapterScore = -101;

// The lower-cased name without the trademark marks "(r)", "(tm)", "®" and "™", so that
// "Intel(R) Arc(TM) A770 Graphics" reads "intel arc a770 graphics". A name without marks is
// only lower-cased.
std::string adapterWords(std::string_view name) {
    static constexpr std::string_view marks[] = {"(r)", "(tm)", "\xC2\xAE", "\xE2\x84\xA2"};
    const std::string lower = toLowerText(name);
    std::string words;
    words.reserve(lower.size());
    for (size_t at = 0; at < lower.size();) {
        const std::string_view rest = std::string_view(lower).substr(at);
        const auto mark = std::find_if(std::begin(marks), std::end(marks),
                                       [&](std::string_view m) { return rest.starts_with(m); });
        if (mark != std::end(marks)) {
            at += mark->size();
        } else {
            words += lower[at++];
        }
    }
    return words;
}

std::string vendorOf(std::string_view lowerName) {
    if (contains(lowerName, "nvidia")) return "NVIDIA";
    if (contains(lowerName, "amd") || contains(lowerName, "radeon")) return "AMD";
    if (contains(lowerName, "intel")) return "Intel";
    return "Unknown";
}

bool isNvidia(const psInfo::GPUInfo& gpu) {
    return vendorOf(adapterWords(gpu.Name)) == "NVIDIA";
}

// A whole decimal floating-point text (an optional sign, digits, point, exponent, or inf/nan);
// anything left over, or a value out of range, does not parse.
bool parseDecimal(std::string_view text, double& value) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The bare name first, found through PATH; then the default installation folder.
std::vector<std::string> nvidiaSmiCandidates() {
    return {"nvidia-smi.exe", joinWindowsPath({environmentValue("ProgramFiles"), "NVIDIA Corporation",
                                               "NVSMI", "nvidia-smi.exe"})};
}

// Runs one candidate and, when it answers with at least three fields, fills the record;
// memorySupplied tells whether its memory field parsed.
bool askNvidiaSmi(const std::string& candidate, HardwareResult& result, bool& memorySupplied) {
    std::string program;
    if (candidate.find_first_of("\\/") != std::string::npos) {
        if (!fileExists(candidate)) return false;
        program = candidate;
    } else {
        program = findOnSearchPath(candidate);
        if (program.empty()) return false;
    }
    const processResult run = runProcess(
        program, {"--query-gpu=name,memory.total,driver_version", "--format=csv,noheader,nounits"});
    if (!run.started || run.exitCode != 0) return false;
    return applyNvidiaSmiAnswer(run.out, result, &memorySupplied);
}

} // namespace

bool applyNvidiaSmiAnswer(std::string_view output, HardwareResult& result, bool* memorySupplied) {
    const std::string text = trimSpace(sanitizeUtf8(output));
    const std::string_view firstLine = split(text, '\n').front();
    const std::vector<std::string_view> fields = split(firstLine, ',');
    if (fields.size() < 3) return false;

    result.GPUName = cleanSpace(fields[0]);
    double memoryMiB = 0;
    const bool memoryParsed = parseDecimal(trimSpace(fields[1]), memoryMiB);
    if (memoryParsed) result.VRAMGB = installedVideoMemoryGB(memoryMiB / 1024);
    if (memorySupplied != nullptr) *memorySupplied = memoryParsed;
    result.GPUDriver = trimSpace(fields[2]);
    result.CUDA = true;
    return true;
}

int64_t adapterScore(std::string_view name) {
    const std::string lower = adapterWords(name);
    if (contains(lower, "microsoft basic") || contains(lower, "remote display")) return -100;
    if (contains(lower, "nvidia")) return 30;
    if (contains(lower, "radeon") || contains(lower, "amd")) return 20;
    if (contains(lower, "intel arc")) return 15;
    if (contains(lower, "intel")) return 5;
    return 0;
}

const psInfo::GPUInfo* chooseGPU(HardwareResult& result, const psInfo& document,
                                 const videoMemorySources& sources) {
    const psInfo::GPUInfo* chosen = nullptr;
    int64_t best = noAdapterScore;
    double chosenMemory = -1; // counted only when a tie needs it; -1 until then
    for (const psInfo::GPUInfo& gpu : document.GPUs) {
        const int64_t score = adapterScore(gpu.Name);
        if (score < best) continue;
        if (score == best) {
            // nvidia-smi names the NVIDIA card itself; other vendors' ties go to more memory.
            if (isNvidia(gpu) || isNvidia(*chosen)) continue;
            if (chosenMemory < 0) chosenMemory = countedVideoMemoryGB(*chosen, sources);
            const double memory = countedVideoMemoryGB(gpu, sources);
            if (!(memory > chosenMemory)) continue;
            chosenMemory = memory;
        } else {
            chosenMemory = -1;
        }
        best = score;
        chosen = &gpu;
        result.GPUName = cleanSpace(gpu.Name);
        result.GPUDriver = gpu.DriverVersion;
        result.GPUVendor = vendorOf(adapterWords(gpu.Name));
        // Always the memory of the entry chosen now, never left over from an earlier one.
        result.VRAMGB =
            gpu.AdapterRAM > 0 ? installedVideoMemoryGB(gpu.AdapterRAM / (1024.0 * 1024.0 * 1024.0)) : 0;
    }
    if (result.GPUName.empty()) {
        result.GPUName = tr("not_detected");
        result.GPUVendor = "Unknown";
    }
    return chosen;
}

bool supplementNvidiaInfo(HardwareResult& result) {
    if (result.GPUVendor != "NVIDIA") return false;
    for (const std::string& candidate : nvidiaSmiCandidates()) {
        bool memorySupplied = false;
        if (askNvidiaSmi(candidate, result, memorySupplied)) return memorySupplied;
    }
    return false;
}

bool fileExists(std::string_view path) {
    return !path.empty() && queryPath(path) == pathKind::file;
}
