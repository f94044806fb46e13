// The UTF-8 helpers on arbitrary bytes: names, driver texts and tool output reach them from
// outside. Every result must be well-formed, and the helpers must agree with each other.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "scan/inventory_document.h"
#include "text/case_map.h"
#include "text/utf8.h"

namespace {

void checkRewriting(std::string_view text) {
    // The sanitized text is the reference for the rest of this function: the results of the other
    // helpers are compared with it and not with the raw bytes, which may be ill-formed.
    const std::string clean = sanitizeUtf8(text);
    require(wellFormedUtf8(clean), "sanitizeUtf8 gives well-formed UTF-8");
    require(!wellFormedUtf8(text) || clean == text, "sanitizeUtf8 keeps well-formed text as it is");
    require(sanitizeUtf8(clean) == clean, "sanitizeUtf8 is idempotent");

    const std::vector<char32_t> points = decodeUtf8(text);
    const size_t count = countCodePoints(text);
    require(points.size() == count, "decodeUtf8 and countCodePoints agree");
    // Replacing invalid bytes must not change the count: "a", one stray byte and "b" are three
    // characters before and after.
    require(countCodePoints(clean) == count, "every invalid byte counts as one character");
    require(encodeUtf8(points) == clean, "encodeUtf8(decodeUtf8(x)) == sanitizeUtf8(x)");

    // The first byte chooses n from 0 to count + 1, which covers nothing, a part, the whole text
    // and one more than there is. In a text of three characters starting with "c" (99), n is 99 %
    // 5 = 4, and all three must come back. The empty text is handled apart because it has no first
    // byte.
    const size_t n = text.empty() ? 0 : static_cast<unsigned char>(text[0]) % (count + 2);
    const std::string head = firstCodePoints(text, n);
    require(clean.compare(0, head.size(), head) == 0, "firstCodePoints is a prefix of the clean text");
    require(countCodePoints(head) == (n < count ? n : count), "firstCodePoints keeps n code points");

    const std::u16string wide = toUtf16(text);
    // Characters above U+FFFF travel as surrogate pairs here, so both directions must treat pairs
    // alike.
    require(fromUtf16(wide) == clean, "fromUtf16(toUtf16(x)) == sanitizeUtf8(x)");
}

// Code units taken two bytes at a time; lone surrogates must become U+FFFD.
void checkUtf16(std::string_view bytes) {
    std::u16string units;
    // The low byte comes first: 0x3D, 0xD8 gives 0xD83D. An odd byte at the end is left out.
    // Without the casts to unsigned char, a low byte from 0x80 up could be sign-extended and
    // overwrite the high half.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       static_cast<unsigned char>(bytes[i + 1]) << 8);
    const std::string text = fromUtf16(units);
    require(wellFormedUtf8(text), "fromUtf16 gives well-formed UTF-8");
    std::u16string expected;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        const bool high = u >= 0xD800 && u <= 0xDBFF;
        const bool low = u >= 0xDC00 && u <= 0xDFFF;
        // Taking the second half here also skips it, so it isn't judged again as a lone surrogate.
        // The units D83D D83D DE00 give FFFD and then the pair D83D DE00, because the first one
        // isn't followed by a low half.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            expected += u;
            expected += units[++i];
        } else {
            // Reached by a low half without a high one before it, a high half at the very end or
            // before anything but a low half, and all ordinary units.
            expected += high || low ? char16_t(0xFFFD) : u;
        }
    }
    require(toUtf16(text) == expected, "toUtf16(fromUtf16(u)) keeps pairs and replaces lone surrogates");
}

void checkSpace(std::string_view text) {
    // The input is white space, the trimmed text, white space.
    const std::string trimmed = trimSpace(text);
    // An empty piece counts as white space, which is needed when there was nothing to trim on that
    // side.
    const auto allSpace = [](std::string_view piece) {
        for (char32_t c : decodeUtf8(piece))
            if (!isUnicodeSpace(c)) return false;
        return true;
    };
    bool framed = false;
    // The first match need not be the right one when the text holds invalid bytes. In E2 80 83 80,
    // an em space followed by a stray byte, searching for the stray 80 first hits the middle of
    // the space; the E2 before it is no white space, so the search goes on to the last byte. If
    // everything was trimmed, the empty text matches at 0 and the whole input must be white space.
    for (size_t at = text.find(trimmed); at != std::string_view::npos && !framed;
         at = text.find(trimmed, at + 1))
        framed = allSpace(text.substr(0, at)) && allSpace(text.substr(at + trimmed.size()));
    require(framed, "trimSpace removes white space at the ends and nothing else");
    if (!trimmed.empty()) {
        const std::vector<char32_t> inner = decodeUtf8(trimmed);
        require(!isUnicodeSpace(inner.front()) && !isUnicodeSpace(inner.back()),
                "trimSpace leaves no space at the ends");
    }

    const std::string clean = cleanSpace(sanitizeUtf8(text));
    require(wellFormedUtf8(clean), "cleanSpace of clean text is well-formed");
    require(cleanSpace(clean) == clean, "cleanSpace is idempotent");
    require(clean.empty() || (clean.front() != ' ' && clean.back() != ' '),
            "cleanSpace leaves no blank at the ends");
    require(clean.find("  ") == std::string::npos, "cleanSpace leaves single blanks");
    // Both sides drop white space and must then be equal: "a", a tab, a blank and "b" leave "ab"
    // on each. The expected side can read the raw text because checkRewriting has shown that it
    // decodes to as many characters as the sanitized one.
    std::u32string kept, expected;
    for (char32_t c : decodeUtf8(clean)) {
        require(c == U' ' || !isUnicodeSpace(c), "cleanSpace leaves no other white space");
        if (c != U' ') kept += c;
    }
    for (char32_t c : decodeUtf8(text))
        if (!isUnicodeSpace(c)) expected += c;
    require(kept == expected, "cleanSpace keeps every other character in order");
}

void checkCase(std::string_view text) {
    for (const std::string& mapped : {toLowerText(text), toUpperText(text)}) {
        require(wellFormedUtf8(mapped), "case mapping gives well-formed UTF-8");
        // A letter whose full mapping is longer, such as the German sharp s with its capital form
        // SS, must therefore still give a single character.
        require(countCodePoints(mapped) == countCodePoints(text), "case mapping is one character to one");
    }
    const std::vector<char32_t> lower = decodeUtf8(toLowerText(text));
    const std::vector<char32_t> original = decodeUtf8(text);
    // Indexing lower by positions in original relies on the equal counts checked above.
    for (size_t i = 0; i < original.size(); ++i) {
        // Only ASCII capitals are checked by value: "Q" is 81 - 65 + 97 = 113, which is "q". Other
        // letters are held only to the form and the count.
        if (original[i] >= U'A' && original[i] <= U'Z')
            require(lower[i] == original[i] - U'A' + U'a', "ASCII capitals lower-case to their letter");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // This runs first because the later checks use decodeUtf8 and countCodePoints as their
    // measure. All four get the same bytes; checkUtf16 merely reads them as code units.
    checkRewriting(text);
    checkUtf16(text);
    checkSpace(text);
    checkCase(text);
    return 0;
}
