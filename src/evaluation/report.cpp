/*
 * Writes an evaluated record as a plain-text report, from the heading and hardware through
 * estimates, advice and benchmarks to the recommendations. The record must have passed through
 * evaluateResult, because title, badge, ratings and recommendations are printed as stored.
 * Estimates and advice are worked out from the record while the report is built. The helpers at
 * the top each turn one measurement into a figure or into the reason why there is none. Everything
 * is appended to one string through two small line writers, so the order of the calls is the
 * layout.
 */
#include "evaluation/report.h"

#include "evaluation/advice.h"
#include "evaluation/cards.h"
#include "evaluation/program_version.h"
#include "evaluation/use_rows.h"
#include "text/catalogue.h"
#include "text/format.h"
#include "text/text_helpers.h"

namespace {

constexpr std::string_view lineEnd = "\r\n";

// DD.MM.YYYY HH:MM:SS, the same in both languages.
std::string dateText(const localTime& t) {
    return zeroPadded(t.day, 2) + "." + zeroPadded(t.month, 2) + "." + zeroPadded(t.year, 4) + " " +
           zeroPadded(t.hour, 2) + ":" + zeroPadded(t.minute, 2) + ":" + zeroPadded(t.second, 2);
}

// A record that was never measured (no path) has no figure to show.
std::string processorThroughput(const HardwareResult& r) {
    // The path text, not the figure, marks a measurement: with a path set, a throughput of 0 is
    // printed as "0 GFLOPS".
    if (r.CPUVectorPath.empty()) return tr("not_checked");
    return format("%d GFLOPS (%s)", {int64_t(statedGflops(r.CPUVectorGFLOPS)), r.CPUVectorPath});
}

// The figure with the device's feature level, or why there is none.
std::string graphicsCardThroughput(const HardwareResult& r) {
    // An error wins over a figure. Only a positive throughput without an error text is shown; with
    // neither, the line says not checked.
    if (r.GPUComputeGFLOPS > 0 && r.GPUTestError.empty())
        return format("%d GFLOPS · Direct3D 12 feature level %s",
                      {int64_t(statedGflops(r.GPUComputeGFLOPS)), r.D3D12FeatureLevel});
    return r.GPUTestError.empty() ? tr("not_checked") : r.GPUTestError;
}

// DirectML's operators: the verified figures, half precision where measured, or why there are none.
std::string directMLInference(const HardwareResult& r) {
    // Figures that were not verified are never printed, even if they are present in the record.
    if (r.DirectMLVerified && r.DirectMLError.empty()) {
        // statedGflops returns a double, so it is converted to an integer for the whole-number
        // placeholder.
        std::string text = format(tr("directml_figures"), {int64_t(statedGflops(r.DirectMLGemmGFLOPS)),
                                                           int64_t(statedGflops(r.DirectMLConvGFLOPS))});
        // Half precision is added only when both of its figures exist, since the text names them
        // as a pair.
        if (r.DirectMLHalfGemmGFLOPS > 0 && r.DirectMLHalfConvGFLOPS > 0)
            text += " · " +
                    format(tr("directml_half_figures"), {int64_t(statedGflops(r.DirectMLHalfGemmGFLOPS)),
                                                         int64_t(statedGflops(r.DirectMLHalfConvGFLOPS))});
        return text;
    }
    return r.DirectMLError.empty() ? tr("not_checked") : r.DirectMLError;
}

} // namespace

std::string buildReport(const HardwareResult& result) {
    // The clock is read only here; buildReportAt takes the time as an argument.
    return buildReportAt(result, currentLocalTime());
}

std::string buildReportAt(const HardwareResult& r, const localTime& created) {
    std::string out;
    const auto writeLine = [&](std::string_view text) {
        out += text;
        out += lineEnd;
    };
    // The width counts code points, so values line up also after German labels with umlauts.
    const auto writeLabelLine = [&](const std::string& label, const std::string& value) {
        // The label with its colon is padded to 28, and one space follows, so values start after
        // 29 characters. The lines indented by 29 spaces below depend on this sum; change them
        // together. A label longer than 28 pushes its value to the right.
        out += format("%-28s %s", {label + ":", value});
        out += lineEnd;
    };
    const std::string equalsLine(72, '=');
    const std::string hyphenLine(72, '-');

    writeLine("TONVELO PRO – " + tr("report_title"));
    writeLine(equalsLine);
    writeLabelLine(tr("report_created"), dateText(created));
    writeLabelLine(tr("report_version"), programVersion);
    writeLabelLine(tr("report_result"), r.Title + " (" + r.Badge + ")");
    writeLine("");
    writeLabelLine(tr("os"), r.OSName + " · " + r.Architecture + " · " + r.OSVersion);
    writeLabelLine(tr("cpu"),
                   format("%s · %d %s / %d %s · %d MHz",
                          {r.CPUName, r.Cores, tr("cores"), r.Threads, tr("threads"), r.MaxClockMHz}));
    writeLabelLine(tr("ram"), format("%.1f GB (%s: %.1f GB)", {r.RAMGB, tr("free"), r.FreeRAMGB}));
    writeLabelLine(tr("gpu"), format("%s · %s · %s", {r.GPUName, formatVRAM(r.VRAMGB), r.GPUDriver}));
    // The flag names are literals and stay the same in every language.
    writeLabelLine(tr("acceleration"), format("CUDA=%t, NPU=%t, DirectML=%t, DirectX12=%t, AVX=%t, AVX2=%t",
                                              {r.CUDA, r.NPU, r.DirectML, r.DirectX12, r.AVX, r.AVX2}));
    writeLabelLine(tr("storage"), format("%.1f GB %s", {r.FreeDiskGB, tr("free")}));
    // These ratings are the texts stored by evaluateResult, in the order of the use table.
    for (const useDefinition& use : useTable())
        writeLabelLine(useName(use.use), r.*use.ratingField);
    writeLine("");
    writeLine(tr("estimate_heading"));
    writeLine(hyphenLine);
    // Unlike the stored ratings above, these rows are built from the record now.
    for (const useRow& use : useRows(r)) {
        writeLabelLine(use.name, use.estimateWithRange);
        // Under the value, in its column.
        if (!use.limitText.empty())
            writeLine(std::string(29, ' ') + format(tr("limit_line"), {use.limitText}));
    }
    // What would help, where a use is not suitable: the change that helps most, then each such
    // use's changes with the time they would give on the line under them.
    std::vector<useAdvice> advice;
    // adviceFor returns nothing for a use that gets no advice, and such a use is left out of the
    // list.
    for (const useDefinition& use : useTable())
        if (std::optional<useAdvice> a = adviceFor(use.use, r)) advice.push_back(std::move(*a));
    // With no advice for any use the whole section is dropped, heading included.
    if (!advice.empty()) {
        writeLine("");
        writeLine(tr("advice_heading"));
        writeLine(hyphenLine);
        // The most helpful change is optional by itself, so the section can begin directly with
        // the uses.
        if (const std::optional<helpfulChange> most = mostHelpfulChange(r)) writeLine(mostHelpfulText(*most));
        for (const useAdvice& a : advice) {
            // Advice may exist without any change that would help. The use is still listed, but
            // the line with the resulting time is skipped because there is no change to base it
            // on.
            if (a.changes.empty()) {
                writeLabelLine(useName(a.use), tr("advice_none"));
                continue;
            }
            writeLabelLine(useName(a.use), changesText(a.changes));
            // Shows the estimate as it would be with the changes, in the same wording as a normal
            // estimate but without its range.
            writeLine(std::string(29, ' ') + format(tr("advice_then_line"), {estimateText(a.estimateWith)}));
        }
    }
    writeLine("");
    writeLine(tr("benchmarks"));
    writeLine(hyphenLine);
    writeLabelLine(tr("cpu_benchmark"), format("%.2f GOPS", {r.CPUGOps}));
    writeLabelLine(tr("memory_benchmark"), format("%.2f GB/s", {r.MemoryGBps}));
    writeLabelLine(tr("disk_benchmark"), format("%.0f MB/s %s · %.0f MB/s %s",
                                                {r.DiskWriteMBps, tr("write"), r.DiskReadMBps, tr("read")}));
    writeLabelLine(tr("cpu_vector_benchmark"), processorThroughput(r));
    // Stands directly under the processor figure, in the value column, because the busy share
    // qualifies that measurement.
    if (ranWhileBusy(r)) writeLine(std::string(29, ' ') + busyNote(r));
    writeLabelLine(tr("gpu_compute_benchmark"), graphicsCardThroughput(r));
    writeLabelLine(tr("directml_benchmark"), directMLInference(r));
    writeLine("");
    writeLine(tr("recommendations"));
    writeLine(hyphenLine);
    // Keeps the section from being empty: without recommendations it has one line saying so.
    if (r.Recommendations.empty()) writeLine("- " + tr("no_critical_notes"));
    // Printed in stored order, so the first bullet is the main note of the summary.
    for (const std::string& note : r.Recommendations)
        writeLine("- " + note);
    writeLine("");
    writeLine(tr("privacy_report"));
    writeLine(tr("report_disclaimer"));
    return out;
}
