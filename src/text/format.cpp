#include "text/format.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "text/utf8.h"

namespace {

struct conversion {
    bool leftAlign = false;
    size_t width = 0;
    int precision = -1;
    char verb = 0;
    // The verb as written: one whole character, so that an unknown non-ASCII verb is echoed
    // without cutting its UTF-8 sequence apart.
    std::string_view verbText;
};

std::string integerText(int64_t v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string shortestText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// "%d" of a float: truncated toward zero. A value that no 64-bit integer holds (NaN, the
// infinities, beyond +-2^63) cannot be converted, so it keeps its own text.
std::string floatAsIntegerText(double v) {
    if (v >= -9223372036854775808.0 && v < 9223372036854775808.0) return integerText(static_cast<int64_t>(v));
    return shortestText(v);
}

std::string render(const conversion& s, const formatArg& arg) {
    const auto& v = arg.value;
    switch (s.verb) {
    case 's':
    case 'v':
        if (auto* t = std::get_if<std::string_view>(&v)) return std::string(*t);
        if (auto* i = std::get_if<int64_t>(&v)) return integerText(*i);
        if (auto* d = std::get_if<double>(&v)) return shortestText(*d);
        return std::get<bool>(v) ? "true" : "false";
    case 'd':
        if (auto* i = std::get_if<int64_t>(&v)) return integerText(*i);
        if (auto* d = std::get_if<double>(&v)) return floatAsIntegerText(*d);
        if (auto* b = std::get_if<bool>(&v)) return *b ? "1" : "0";
        return std::string(std::get<std::string_view>(v));
    case 'f': {
        const int decimals = s.precision < 0 ? 6 : s.precision;
        if (auto* d = std::get_if<double>(&v)) return fixedPoint(*d, decimals);
        if (auto* i = std::get_if<int64_t>(&v)) return fixedPoint(static_cast<double>(*i), decimals);
        if (auto* b = std::get_if<bool>(&v)) return fixedPoint(*b ? 1.0 : 0.0, decimals);
        return std::string(std::get<std::string_view>(v));
    }
    case 't':
        if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
        return render(conversion{false, 0, -1, 'v', "v"}, arg);
    default:
        return "%!" + std::string(s.verbText);
    }
}

void pad(std::string& out, const std::string& text, const conversion& s) {
    const size_t length = countCodePoints(text);
    const size_t fill = s.width > length ? s.width - length : 0;
    if (!s.leftAlign) out.append(fill, ' ');
    out += text;
    if (s.leftAlign) out.append(fill, ' ');
}

// The digits of a width or precision at pattern[j], advancing j past them. A count above a
// million is refused (false): it could only be a mistake, and would make a text of that size.
bool readCount(std::string_view pattern, size_t& j, size_t& count) {
    constexpr size_t largestCount = 1000000;
    count = 0;
    bool fits = true;
    for (; j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9'; ++j) {
        if (fits) count = count * 10 + size_t(pattern[j] - '0');
        fits = fits && count <= largestCount;
    }
    if (!fits) count = 0;
    return fits;
}

} // namespace

std::string fixedPoint(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    // The largest double has 309 digits before the point; with a sign, the point and the
    // decimals (a negative count means six, as in printf) that is the longest text.
    std::string text(size_t(decimals < 0 ? 6 : decimals) + 312, '\0');
    auto r = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return shortestText(value);
    text.resize(size_t(r.ptr - text.data()));
    return text;
}

std::string format(std::string_view pattern, std::initializer_list<formatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 32);
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        conversion s;
        size_t j = i + 1;
        if (pattern[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        if (pattern[j] == '-') s.leftAlign = true, ++j;
        const bool widthFits = readCount(pattern, j, s.width);
        bool precisionFits = true;
        if (j < pattern.size() && pattern[j] == '.') {
            size_t precision = 0;
            ++j;
            precisionFits = readCount(pattern, j, precision);
            s.precision = int(precision);
        }
        if (j >= pattern.size()) {
            out.append(pattern.substr(i));
            break;
        }
        // A count too large is marked and left out; the conversion goes on without it.
        if (!widthFits) out += "%!(BADWIDTH)", s.width = 0;
        if (!precisionFits) out += "%!(BADPREC)", s.precision = -1;
        s.verb = pattern[j];
        size_t verbEnd = j;
        nextCodePoint(pattern, verbEnd);
        s.verbText = pattern.substr(j, verbEnd - j);
        i = verbEnd - 1;
        if (next == args.end()) {
            out += "%!" + std::string(s.verbText) + "(MISSING)";
            continue;
        }
        pad(out, render(s, *next++), s);
    }
    return out;
}
