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
        if (auto* d = std::get_if<double>(&v)) return integerText(static_cast<int64_t>(*d));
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
        return render(conversion{false, 0, -1, 'v'}, arg);
    default:
        return std::string("%!") + s.verb;
    }
}

void pad(std::string& out, const std::string& text, const conversion& s) {
    const size_t length = countCodePoints(text);
    const size_t fill = s.width > length ? s.width - length : 0;
    if (!s.leftAlign) out.append(fill, ' ');
    out += text;
    if (s.leftAlign) out.append(fill, ' ');
}

} // namespace

std::string fixedPoint(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    // 1e308 with 2 decimals needs about 312 characters.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return shortestText(value);
    return std::string(buf, r.ptr);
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
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9')
            s.width = s.width * 10 + (pattern[j++] - '0');
        if (j < pattern.size() && pattern[j] == '.') {
            s.precision = 0;
            ++j;
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9')
                s.precision = s.precision * 10 + (pattern[j++] - '0');
        }
        if (j >= pattern.size()) {
            out.append(pattern.substr(i));
            break;
        }
        s.verb = pattern[j];
        i = j;
        if (next == args.end()) {
            out += std::string("%!") + s.verb + "(MISSING)";
            continue;
        }
        pad(out, render(s, *next++), s);
    }
    return out;
}
