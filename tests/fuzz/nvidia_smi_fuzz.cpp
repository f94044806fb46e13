// nvidia-smi's answer (its standard output, any bytes) applied to an NVIDIA record: either the
// record stays exactly as it was, or name, driver and CUDA come from the first line's fields.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "evaluation/cards.h"
#include "evaluation/evaluate.h"
#include "evaluation/report.h"
#include "fuzz_support.h"
#include "scan/gpu_selection.h"
#include "support/nvidia_record.h"
#include "text/utf8.h"

namespace {

bool noLineBreakOrComma(std::string_view text) {
    return text.find_first_of("\n,") == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view output(reinterpret_cast<const char*>(data), size);
    const HardwareResult before = nvidiaRecord();
    HardwareResult after = before;
    const bool answered = applyNvidiaSmiAnswer(output, after);

    require(after.GPUVendor == before.GPUVendor, "the vendor never changes");
    if (!answered) {
        require(after.GPUName == before.GPUName && after.GPUDriver == before.GPUDriver &&
                    std::bit_cast<uint64_t>(after.VRAMGB) == std::bit_cast<uint64_t>(before.VRAMGB) &&
                    !after.CUDA,
                "no answer changes nothing");
        return 0;
    }
    require(after.CUDA, "an answer sets CUDA");
    for (const std::string* field : {&after.GPUName, &after.GPUDriver}) {
        require(wellFormedUtf8(*field), "name and driver are well-formed UTF-8");
        require(noLineBreakOrComma(*field), "name and driver come from one field of one line");
        require(trimSpace(*field) == *field, "name and driver have no white space at the ends");
    }
    require(after.GPUName.find("  ") == std::string::npos, "the name has single blanks");

    // Whatever memory value the tool gave (negative, infinite, not a number), the record still
    // evaluates into cards and a report.
    evaluateResult(after);
    after.Cards = resultCards(after);
    for (const ResultCard& card : after.Cards)
        require(wellFormedUtf8(card.Value) && wellFormedUtf8(card.Detail), "cards are well-formed UTF-8");
    require(wellFormedUtf8(buildReportAt(after, localTime{2024, 5, 17, 9, 30, 0})),
            "the report is well-formed UTF-8");
    return 0;
}
