/*
 * Pins how UTF-8 is decoded, counted, cut, repaired and trimmed, and how it is converted to and
 * from UTF-16. The common rule is that a byte outside a valid sequence becomes a U+FFFD of its
 * own, so decoding, stepping and counting have to agree on the number of characters. Trimming
 * differs: it takes white space off the ends but leaves an invalid byte as it is.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in the results for one invalid byte. A real U+FFFD in the input decodes to the same
// value, so the decoded text alone cannot tell the two apart.
constexpr char32_t bad = 0xFFFD;

TEST(utf8Decode, validAndInvalidSequences) {
    const struct {
        std::string input;
        std::vector<char32_t> expected;
    } cases[] = {
        {"", {}},
        {"A", {U'A'}},
        {std::string("a\0b", 3), {U'a', 0, U'b'}},
        {"\xC3\xA4", {0xE4}},             // ä
        {"\xE2\x82\xAC", {0x20AC}},       // €
        {"\xE2\x80\xA6", {0x2026}},       // …
        {"\xF0\x9F\x98\x80", {0x1F600}},  // first plane above the BMP
        {"\xF4\x8F\xBF\xBF", {0x10FFFF}}, // highest code point
        {"\xEF\xBF\xBD", {0xFFFD}},       // a real U+FFFD stays one
        // Stray continuation bytes and bytes that never start a sequence.
        {"\x80", {bad}},
        {"a\xBFz", {U'a', bad, U'z'}},
        {"\xFF", {bad}},
        {"\xF5\x80\x80\x80", {bad, bad, bad, bad}},
        // Overlong forms.
        {"\xC0\x80", {bad, bad}},
        {"\xC1\xBF", {bad, bad}},
        {"\xE0\x80\xAF", {bad, bad, bad}},
        {"\xE0\x9F\xBF", {bad, bad, bad}},
        {"\xF0\x80\x80\xAF", {bad, bad, bad, bad}},
        {"\xF0\x8F\xBF\xBF", {bad, bad, bad, bad}},
        // UTF-16 surrogates encoded as UTF-8, and values past U+10FFFF.
        {"\xED\xA0\x80", {bad, bad, bad}},
        {"\xED\xBF\xBF", {bad, bad, bad}},
        {"\xED\x9F\xBF", {0xD7FF}},
        {"\xF4\x90\x80\x80", {bad, bad, bad, bad}},
        // Truncated sequences: at the end, and cut short by an ASCII byte.
        {"\xE2\x82", {bad, bad}},
        {"a\xF0\x9F\x98", {U'a', bad, bad, bad}},
        {"\xE2\x82"
         "A",
         {bad, bad, U'A'}},
        {"\xC3"
         "\xC3\xA4",
         {bad, 0xE4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        EXPECT_EQ(decodeUtf8(c.input), c.expected);
        size_t pos = 0;
        size_t steps = 0;
        // Walks the same input one character at a time; nextCodePoint moves pos past what it read.
        // The check inside must be an ASSERT, because a step that leaves pos where it was would
        // make this loop run forever.
        while (pos < c.input.size()) {
            const size_t before = pos;
            nextCodePoint(c.input, pos);
            ASSERT_GT(pos, before);
            ++steps;
        }
        EXPECT_EQ(pos, c.input.size());
        // An invalid byte takes one step, like a whole character: E2 82 followed by "A" takes
        // three steps, two for the stray bytes and one for the letter.
        EXPECT_EQ(steps, c.expected.size());
        EXPECT_EQ(countCodePoints(c.input), c.expected.size());
    }
}

TEST(utf8Encode, roundTripAndReplacement) {
    const std::string valid = "Prüfung läuft … · Tonvelo Pro – Fehler \xF0\x9F\x98\x80";
    EXPECT_EQ(encodeUtf8(decodeUtf8(valid)), valid);
    EXPECT_EQ(sanitizeUtf8(valid), valid);

    // The literals are split because a hex escape swallows all hex digits behind it: "\xFFb" would
    // be read as one escape. FF gives one replacement, the cut-off E2 82 at the end gives two.
    EXPECT_EQ(sanitizeUtf8("a\xFF"
                           "b\xE2\x82"),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD");

    // Code points that have no UTF-8 form come out as U+FFFD.
    for (char32_t cp : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000), char32_t(0xFFFFFFFF)}) {
        std::string out;
        appendUtf8(out, cp);
        EXPECT_EQ(out, "\xEF\xBF\xBD") << std::hex << uint32_t(cp);
    }
    // Each encoded length at its boundaries.
    const struct {
        char32_t cp;
        std::string bytes;
    } boundaries[] = {
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    // The values sit on both sides of each change in length: 0x7F is the last with one byte, 0x80
    // the first with two. 0x80 is 2 * 64 + 0, which gives C0 + 2 = C2 and 80 + 0 = 80.
    for (const auto& b : boundaries) {
        std::string out;
        appendUtf8(out, b.cp);
        EXPECT_EQ(out, b.bytes) << std::hex << uint32_t(b.cp);
    }
}

TEST(utf8Count, countsAndCutsCodePoints) {
    // 15 characters in 19 bytes: ü and ä take two bytes each, the ellipsis three.
    EXPECT_EQ(countCodePoints("Prüfung läuft …"), 15u);
    EXPECT_EQ(countCodePoints("\xF0\x9F\x98\x80x"), 2u);

    const struct {
        std::string text;
        // Counted in code points, not bytes: 2 of "a…b" keeps four bytes. A count beyond the end
        // gives the whole text.
        size_t n;
        std::string expected;
    } cuts[] = {
        {"Prüfung", 3, "Prü"},
        {"Prüfung", 0, ""},
        {"Prüfung", 7, "Prüfung"},
        {"Prüfung", 100, "Prüfung"},
        {"\xF0\x9F\x98\x80x", 1, "\xF0\x9F\x98\x80"},
        {"a…b", 2, "a…"},
        {"", 5, ""},
        // An invalid byte counts as one character and is rewritten.
        {"a\xFF"
         "bc",
         2, "a\xEF\xBF\xBD"},
        {"a\xFF"
         "bc",
         3,
         "a\xEF\xBF\xBD"
         "b"},
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " n=" + std::to_string(c.n));
        EXPECT_EQ(firstCodePoints(c.text, c.n), c.expected);
    }
}

TEST(utf16, roundTripWithCharacterAboveBmp) {
    const std::string text = "a\xF0\x9F\x98\x80ä€";
    const std::u16string wide = toUtf16(text);
    // U+1F600 needs a surrogate pair. Less 0x10000 it is 0xF600; the upper ten bits, 0x3D, are
    // added to 0xD800 and the lower ten, 0x200, to 0xDC00.
    EXPECT_EQ(wide,
              (std::u16string{u'a', char16_t(0xD83D), char16_t(0xDE00), char16_t(0xE4), char16_t(0x20AC)}));
    EXPECT_EQ(fromUtf16(wide), text);
    EXPECT_EQ(toUtf16(""), u"");
    EXPECT_EQ(fromUtf16(u""), "");
}

TEST(utf16, invalidInputBecomesReplacement) {
    EXPECT_EQ(toUtf16("a\xFF"
                      "b"),
              (std::u16string{u'a', char16_t(0xFFFD), u'b'}));
    const std::string r = "\xEF\xBF\xBD";
    // A high surrogate pairs only with a low one directly behind it; each one left over becomes a
    // single U+FFFD and the text around it is kept. The last row is the highest pair there is,
    // U+10FFFF.
    const struct {
        std::u16string input;
        std::string expected;
    } cases[] = {
        {{char16_t(0xD800)}, r},                       // high surrogate at the end
        {{char16_t(0xDC00), u'x'}, r + "x"},           // low surrogate alone
        {{char16_t(0xDC00), char16_t(0xD800)}, r + r}, // pair in the wrong order
        {{char16_t(0xD800), u'x', char16_t(0xDC00)}, r + "x" + r},
        {{char16_t(0xDBFF), char16_t(0xDFFF)}, "\xF4\x8F\xBF\xBF"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fromUtf16(cases[i].input), cases[i].expected);
    }
}

TEST(unicodeSpace, whiteSpaceProperty) {
    // Holds both ends and one middle value of the run from 0x2000 to 0x200A, so a range that is
    // one too short shows up.
    for (char32_t c : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x2005, 0x200A, 0x2028,
                       0x2029, 0x202F, 0x205F, 0x3000})
        EXPECT_TRUE(isUnicodeSpace(c)) << std::hex << uint32_t(c);
    // Format and joining characters look empty but are not white space.
    for (char32_t c : {0x00, 0x08, 0x0E, 0x1F, 0x21, 0x41, 0x84, 0x86, 0x180E, 0x200B, 0x200D, 0x2060, 0x2026,
                       0x00B7, 0xFEFF, 0xFFFD})
        EXPECT_FALSE(isUnicodeSpace(c)) << std::hex << uint32_t(c);
}

TEST(unicodeSpace, trimSpace) {
    // Only the ends are trimmed; the blank inside "a b" stays. The no-break space has two bytes
    // and the ideographic space three, so the end of the text has to be examined by whole
    // characters and not by bytes.
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"abc", "abc"},
        {"  a b  ", "a b"},
        {"\t\r\n NVIDIA GeForce \r\n", "NVIDIA GeForce"},
        {"\xC2\xA0Grafik\xE3\x80\x80", "Grafik"}, // no-break space, ideographic space
        {"\xE2\x80\x8B"
         "x",
         "\xE2\x80\x8B"
         "x"},                // zero-width space stays
        {"  \xFF  ", "\xFF"}, // invalid byte is kept as it is
        {" Prüfung läuft … ", "Prüfung läuft …"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        EXPECT_EQ(trimSpace(c.input), c.expected);
    }
}

} // namespace
