/*
 * Turns a hardware record into six display cards, each with a title, a value, a detail text and a
 * state. defaultCards fills them before a check and resultCards after one, both in the same order.
 * The states come from thresholds of their own in this file and do not feed the score or the
 * level. All visible labels come from the catalogue through tr.
 */
#include "evaluation/cards.h"

#include "evaluation/evaluate.h"
#include "text/catalogue.h"
#include "text/format.h"
#include "text/utf8.h"

namespace {

constexpr std::string_view separator = " · ";

std::string join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        // The separator goes in front of an item once something is written, so a single item stays
        // bare and no separator trails.
        if (!out.empty()) out += separator;
        out += item;
    }
    return out;
}

// Both bounds are exclusive: with 8 and 16, a value of 7.9 is critical, 8 and 15.9 are warnings
// and 16 is OK.
cardState stateBelow(double value, double critical, double warning) {
    if (value < critical) return cardCritical;
    if (value < warning) return cardWarning;
    return cardOK;
}

cardState gpuState(const HardwareResult& r) {
    // Too little memory is critical whoever made the adapter; unknown memory is not judged.
    if (r.VRAMGB > 0 && r.VRAMGB < 4) return cardCritical;
    // Reached only when memory is unknown or at least 4 GB, so an Intel adapter with 2 GB is
    // already critical.
    if (r.GPUVendor == "Intel" || r.GPUVendor == "Unknown") return cardWarning;
    return cardOK;
}

std::string acceleratorList(const HardwareResult& r) {
    std::vector<std::string> names;
    if (r.CUDA) names.push_back("CUDA");
    if (r.NPU) names.push_back("NPU");
    if (r.DirectML) names.push_back("DirectML");
    return names.empty() ? tr("cpu_fallback") : join(names);
}

} // namespace

std::string shorten(std::string_view text, size_t n) {
    if (countCodePoints(text) <= n) return std::string(text);
    // The cut falls between code points, so a multi-byte character is never split. The ellipsis
    // comes on top: 39 code points with n = 38 give 38 plus "…".
    return firstCodePoints(text, n) + "…";
}

std::string formatVRAM(double gigabytes) {
    // Written as a negation so that NaN counts as unknown too, along with 0 and negative sizes.
    if (!(gigabytes > 0)) return tr("unknown");
    return format("%.1f GB VRAM", {gigabytes});
}

std::string featureDetail(const HardwareResult& result) {
    std::vector<std::string> features;
    // AVX2 includes AVX, so only the higher of the two is named.
    if (result.AVX2)
        features.push_back("AVX2");
    else if (result.AVX)
        features.push_back("AVX");
    if (result.DirectX12) features.push_back("DirectX 12");
    return features.empty() ? tr("no_accel_features") : join(features);
}

std::vector<ResultCard> defaultCards() {
    const std::string notChecked = tr("not_checked");
    return {
        {tr("os"), notChecked, tr("os_detail"), cardNeutral},
        {tr("cpu"), notChecked, tr("cpu_detail"), cardNeutral},
        {tr("ram"), notChecked, tr("ram_detail"), cardNeutral},
        {tr("gpu"), notChecked, tr("gpu_detail"), cardNeutral},
        {tr("storage"), notChecked, tr("storage_detail"), cardNeutral},
        {tr("acceleration"), notChecked, tr("accel_detail"), cardNeutral},
    };
}

std::vector<ResultCard> resultCards(const HardwareResult& r) {
    const bool anyAccelerator = r.CUDA || r.NPU || r.DirectML;
    // The critical bounds for memory (8 GB) and disk (20 GB) are the ones below which scoreResult
    // blocks; change them together. Fewer than 6 threads also makes a critical card, but there the
    // score only loses points.
    return {
        {tr("os"), shorten(r.OSName, 38), r.Architecture + std::string(separator) + r.OSVersion,
         osSupported(r) ? cardOK : cardCritical},
        {tr("cpu"), shorten(r.CPUName, 42), format(tr("cpu_card_detail"), {r.Cores, r.Threads, r.CPUGOps}),
         stateBelow(static_cast<double>(r.Threads), 6, 8)},
        {tr("ram"), format("%.1f GB", {r.RAMGB}), format(tr("ram_card_detail"), {r.FreeRAMGB, r.MemoryGBps}),
         stateBelow(r.RAMGB, 8, 16)},
        {tr("gpu"), shorten(r.GPUName, 40),
         format(tr("gpu_card_detail"), {formatVRAM(r.VRAMGB), r.GPUDriver}), gpuState(r)},
        {tr("storage"), format("%.1f GB %s", {r.FreeDiskGB, tr("free")}),
         format(tr("disk_card_detail"), {r.DiskWriteMBps, r.DiskReadMBps}), stateBelow(r.FreeDiskGB, 20, 40)},
        // DirectML that computes wrongly is worth a warning whatever else accelerates: the
        // application would use it on this card.
        r.DirectMLWrongResults
            ? ResultCard{tr("acceleration"), acceleratorList(r), tr("directml_wrong_card"), cardWarning}
            : ResultCard{tr("acceleration"), acceleratorList(r), featureDetail(r),
                         anyAccelerator ? cardOK : cardWarning},
    };
}
