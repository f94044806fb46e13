// The printf-style formatting on arbitrary patterns and values: texts from the hardware and
// measured numbers are its arguments. Fixed-point texts are compared with glibc's printf,
// which rounds the exact binary value as format promises to.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "text/format.h"
#include "text/utf8.h"

namespace {

// One argument of each kind the formatting takes; texts are kept alive by the caller.
formatArg takeArg(FuzzedDataProvider& in, std::vector<std::string>& texts) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        texts.push_back(in.ConsumeRandomLengthString(64));
        // The argument holds only a view of the string stored in texts. If the vector reallocated
        // on a later push_back, earlier views could dangle, so the caller must reserve room for
        // all the texts before the first call.
        return formatArg(std::string_view(texts.back()));
    case 1:
        return formatArg(in.ConsumeIntegral<int64_t>());
    case 2:
        // Any 64 bits are taken as a double, so NaN, both infinities, negative zero and subnormal
        // values all occur.
        return formatArg(std::bit_cast<double>(in.ConsumeIntegral<uint64_t>()));
    default:
        return formatArg(in.ConsumeBool());
    }
}

// A braced argument list has its length fixed at compile time, so each count needs a call of its
// own. The last branch reads four elements and would ignore a fifth; the caller draws at most
// four.
std::string formatWith(std::string_view pattern, const std::vector<formatArg>& a) {
    switch (a.size()) {
    case 0:
        return format(pattern, {});
    case 1:
        return format(pattern, {a[0]});
    case 2:
        return format(pattern, {a[0], a[1]});
    case 3:
        return format(pattern, {a[0], a[1], a[2]});
    default:
        return format(pattern, {a[0], a[1], a[2], a[3]});
    }
}

void checkFixedPoint(double value, int decimals) {
    const std::string text = fixedPoint(value, decimals);
    // NaN and the infinities leave here because printf spells them differently, as "nan" and
    // "inf".
    if (std::isnan(value)) return require(text == "NaN", "fixedPoint of NaN");
    if (std::isinf(value)) return require(text == (value > 0 ? "+Inf" : "-Inf"), "fixedPoint of infinity");
    // With no buffer and size 0, snprintf only returns the length it would write; 1 is added for
    // the terminating zero. For 1.5 with 2 decimals that is 4 + 1 = 5 bytes. The length has to be
    // measured because the largest doubles have 309 digits before the point.
    std::vector<char> reference(size_t(std::snprintf(nullptr, 0, "%.*f", decimals, value)) + 1);
    std::snprintf(reference.data(), reference.size(), "%.*f", decimals, value);
    require(text == reference.data(), "fixedPoint agrees with glibc's %.Nf");
}

void checkShortest(double value) {
    const std::string text = format("%v", {value});
    if (std::isnan(value)) return require(text == "NaN", "%v of NaN");
    if (std::isinf(value)) return require(text == (value > 0 ? "+Inf" : "-Inf"), "%v of infinity");
    double back = 0;
    // from_chars stops at the first character it can't use and still reports success, so the end
    // pointer is checked as well: "1.5x" would parse but fail here.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), back);
    require(error == std::errc() && end == text.data() + text.size(), "%v of a float parses back");
    // Bits are compared because 0.0 == -0.0 is true: a negative zero written as "0" must fail.
    require(std::bit_cast<uint64_t>(back) == std::bit_cast<uint64_t>(value), "%v of a float round-trips");
}

void checkWidth(std::string_view text, size_t width) {
    // The bar marks where the padding ends. Width 5 and the text "ab" give the pattern "%-5s|" and
    // must give "ab   |", which is 5 + 1 code points. A text longer than the width isn't cut:
    // "abcd" at width 2 has 4 + 1.
    const std::string pattern = "%-" + std::to_string(width) + "s|";
    const std::string out = format(pattern, {text});
    const size_t length = countCodePoints(text);
    require(out.compare(0, text.size(), text) == 0, "%-Ns starts with the text");
    require(countCodePoints(out) == (width > length ? width : length) + 1, "%-Ns pads to N code points");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: {
        // The value is drawn in a statement of its own because the order in which function
        // arguments are evaluated is unspecified; the same input must always give the same value
        // and decimals.
        const double value = std::bit_cast<double>(in.ConsumeIntegral<uint64_t>());
        checkFixedPoint(value, in.ConsumeIntegralInRange<int>(0, 400));
        break;
    }
    case 1:
        checkShortest(std::bit_cast<double>(in.ConsumeIntegral<uint64_t>()));
        break;
    case 2: {
        // The width is drawn first, since the call below takes all the bytes that are left.
        const size_t width = in.ConsumeIntegralInRange<size_t>(0, 300);
        checkWidth(in.ConsumeRemainingBytesAsString(), width);
        break;
    }
    default: {
        // Any pattern with up to four arguments of any kind gives a text; when the pattern and
        // the texts are well-formed UTF-8, so is the result.
        std::vector<std::string> texts;
        // At most four arguments follow, so push_back never reallocates and the views held in args
        // stay valid until format has run.
        texts.reserve(4);
        std::vector<formatArg> args;
        const int count = in.ConsumeIntegralInRange<int>(0, 4);
        for (int i = 0; i < count; ++i)
            args.push_back(takeArg(in, texts));
        const std::string pattern = in.ConsumeRemainingBytesAsString();
        const std::string out = formatWith(pattern, args);
        bool wellFormedInput = wellFormedUtf8(pattern);
        for (const std::string& t : texts)
            wellFormedInput = wellFormedInput && wellFormedUtf8(t);
        // With ill-formed input only this check is waived; the formatting has still run on it.
        require(!wellFormedInput || wellFormedUtf8(out), "format keeps well-formed UTF-8 well-formed");
        break;
    }
    }
    return 0;
}
