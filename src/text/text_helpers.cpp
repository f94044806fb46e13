/*
 * Folds ASCII case, compares, searches, splits and pads text byte by byte; both case-blind
 * comparisons rest on the single-character fold, so bytes outside A to Z must otherwise match
 * exactly.
 */
#include "text/text_helpers.h"

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = lowerAscii(c);
    return lower;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Folding never changes a text's length, so unequal sizes settle the answer and one index
    // serves both texts below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        // For the last part end is npos, and substr cuts the oversized count down to what remains.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

std::string zeroPadded(int64_t value, size_t digits) {
    std::string text = std::to_string(value);
    // The sizes are unsigned: without this test a longer number would make the difference wrap.
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    return text;
}
