/*
 * Appends JSON to the caller's string, choosing the form of each value by the type its variant
 * holds. Keys and text values share one quoting routine, so both are escaped alike. Objects are
 * built from the key and value functions, which a caller can also use directly to write a member
 * whose value it appends itself; the braces are then its own job.
 */
#include "json_writer.h"

#include <charconv>
#include <cmath>

namespace {

void appendText(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test for
        // control characters below; the unsigned copy prevents that.
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += hex[byte >> 4];
                out += hex[byte & 15];
            } else {
                out += c; // UTF-8 bytes pass through unchanged
            }
        }
    }
    out += '"';
}

template <typename N> void appendNumber(std::string& out, N number) {
    // Large enough for the longest results, 20 characters for a 64-bit integer and 24 for a
    // double, so the error code needs no check.
    char buffer[40];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    // to_chars writes no terminator; result.ptr marks the end.
    out.append(buffer, result.ptr);
}

} // namespace

void appendValue(std::string& out, const jsonValue& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        out += "null";
    } else if (auto* text = std::get_if<std::string>(&value)) {
        appendText(out, *text);
    } else if (auto* u = std::get_if<std::uint64_t>(&value)) {
        appendNumber(out, *u);
    } else if (auto* s = std::get_if<std::int64_t>(&value)) {
        appendNumber(out, *s);
    } else {
        double d = std::get<double>(value);
        // JSON has no NaN or infinity.
        if (std::isfinite(d)) {
            appendNumber(out, d); // shortest round-trip form: 8.0 is written 8, as PowerShell does
        } else {
            out += "null";
        }
    }
}

void appendKey(std::string& out, std::string_view key, bool first) {
    if (!first) out += ',';
    appendText(out, key);
    out += ':';
}

void appendObject(std::string& out, std::span<const std::string_view> keys,
                  std::span<const jsonValue> values) {
    out += '{';
    // Stops at the shorter list, so surplus keys or values are dropped.
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
        appendKey(out, keys[i], i == 0);
        appendValue(out, values[i]);
    }
    out += '}';
}
