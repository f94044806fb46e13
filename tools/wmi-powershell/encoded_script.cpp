/*
 * Converts the text to UTF-16, splits each unit into two bytes and encodes the resulting byte
 * string three bytes at a time. No state is kept between calls, and empty text gives an empty
 * string.
 */
#include "encoded_script.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint8_t> utf16LeBytes(std::string_view utf8) {
    std::vector<std::uint8_t> bytes;
    // MultiByteToWideChar treats a length of zero as an error, so empty text never reaches it.
    if (utf8.empty()) return bytes;
    // Flags 0 (not MB_ERR_INVALID_CHARS): invalid input becomes U+FFFD instead of failing.
    int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    // The explicit source length means the count includes no terminator, so no stray zero unit
    // gets encoded.
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
    bytes.reserve(wide.size() * 2);
    for (wchar_t unit : wide) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
    }
    return bytes;
}

std::string base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups of four characters: 4 bytes reserve (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += alphabet[(group >> 6) & 63];
        out += alphabet[group & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        std::uint32_t group = bytes[i] << 16;
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        // Sixteen bits fill three characters, the last padded with two zero bits: "A" arrives as
        // 41 00 and becomes "QQA=".
        std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += alphabet[(group >> 6) & 63];
        out += '=';
    }
    return out;
}

} // namespace

std::string encodeScript(std::string_view utf8Script) {
    return base64(utf16LeBytes(utf8Script));
}
