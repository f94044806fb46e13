#include "text/case_map.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(caseMap, simpleMappingOfCodePoints) {
    const struct {
        char32_t c;
        char32_t lower;
        char32_t upper;
    } cases[] = {
        // ASCII
        {U'A', U'a', U'A'},
        {U'z', U'z', U'Z'},
        {U'0', U'0', U'0'},
        {U'@', U'@', U'@'},
        {U'[', U'[', U'['},
        // German letters; ß has no single-character capital in the simple mapping.
        {U'ü', U'ü', U'Ü'},
        {U'Ü', U'ü', U'Ü'},
        {U'Ä', U'ä', U'Ä'},
        {U'ß', U'ß', U'ß'},
        {0x1E9E, U'ß', 0x1E9E}, // ẞ
        // Where Wine's and glibc's tables differ.
        {0x017F, 0x017F, U'S'},   // ſ long s
        {0x0131, 0x0131, U'I'},   // ı dotless i
        {0x0130, U'i', 0x0130},   // İ capital I with dot
        {0x01C5, 0x01C6, 0x01C4}, // ǅ titlecase digraph
        {0x01C4, 0x01C6, 0x01C4}, // Ǆ
        {0x01C6, 0x01C6, 0x01C4}, // ǆ
        {0x00B5, 0x00B5, 0x039C}, // µ micro sign
        {0x03C2, 0x03C2, 0x03A3}, // ς final sigma
        {0x03A3, 0x03C3, 0x03A3}, // Σ
        {0x03C3, 0x03C3, 0x03A3}, // σ
        // Latin-1 and extended Latin
        {0x00FF, 0x00FF, 0x0178}, // ÿ
        {0x0178, 0x00FF, 0x0178}, // Ÿ
        {0x0100, 0x0101, 0x0100}, // Ā
        {0x0101, 0x0101, 0x0100}, // ā
        {0x0149, 0x0149, 0x0149}, // ŉ: full uppercase has two characters, simple none
        {0xFB00, 0xFB00, 0xFB00}, // ﬀ
        {0xA722, 0xA723, 0xA722}, // Ꜣ
        // Greek
        {0x0391, 0x03B1, 0x0391}, // Α
        {0x03C9, 0x03C9, 0x03A9}, // ω
        {0x03AC, 0x03AC, 0x0386}, // ά
        {0x1FB3, 0x1FB3, 0x1FBC}, // ᾳ with ypogegrammeni
        {0x1FBC, 0x1FB3, 0x1FBC}, // ᾼ
        {0x0390, 0x0390, 0x0390}, // ΐ
        // Cyrillic
        {0x0416, 0x0436, 0x0416}, // Ж
        {0x0451, 0x0451, 0x0401}, // ё
        {0x0400, 0x0450, 0x0400}, // Ѐ
        {0x04C0, 0x04CF, 0x04C0}, // Ӏ palochka
        // Other scripts and symbols
        {0x0561, 0x0561, 0x0531}, // Armenian ա
        {0x13A0, 0xAB70, 0x13A0}, // Cherokee Ꭰ
        {0x2C00, 0x2C30, 0x2C00}, // Glagolitic Ⰰ
        {0x212A, U'k', 0x212A},   // Kelvin sign
        {0x2126, 0x03C9, 0x2126}, // Ohm sign
        {0xFF21, 0xFF41, 0xFF21}, // fullwidth Ａ
        {0x4E2D, 0x4E2D, 0x4E2D}, // 中
        {0x2026, 0x2026, 0x2026}, // …
        {0xFFFD, 0xFFFD, 0xFFFD},
        // Beyond the BMP
        {0x10400, 0x10428, 0x10400}, // Deseret
        {0x10428, 0x10428, 0x10400},
        {0x1E900, 0x1E922, 0x1E900}, // Adlam
        {0x1F600, 0x1F600, 0x1F600},
        // Not characters at all
        {0xD800, 0xD800, 0xD800},
        {0x10FFFF, 0x10FFFF, 0x10FFFF},
        {0x110000, 0x110000, 0x110000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << uint32_t(c.c));
        EXPECT_EQ(uint32_t(toLowerCodePoint(c.c)), uint32_t(c.lower));
        EXPECT_EQ(uint32_t(toUpperCodePoint(c.c)), uint32_t(c.upper));
    }
}

TEST(caseMap, texts) {
    const struct {
        std::string input;
        std::string lower;
        std::string upper;
    } cases[] = {
        {"", "", ""},
        {"Straße über Ärger", "straße über ärger", "STRAßE ÜBER ÄRGER"},
        {"GRÜẞE", "grüße", "GRÜẞE"},
        {"Grafikkarte · OK …", "grafikkarte · ok …", "GRAFIKKARTE · OK …"},
        // One code point to one: no final-sigma rule, no expansion.
        {"ΣΊΣΥΦΟΣ", "σίσυφοσ", "ΣΊΣΥΦΟΣ"},
        {"ﬁx", "ﬁx", "ﬁX"},
        {"Москва", "москва", "МОСКВА"},
        {"\xF0\x90\x90\x80x", "\xF0\x90\x90\xA8x", "\xF0\x90\x90\x80X"}, // Deseret above the BMP
        // Invalid bytes become U+FFFD.
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b",
         "A\xEF\xBF\xBD"
         "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(toLowerText(c.input), c.lower);
        EXPECT_EQ(toUpperText(c.input), c.upper);
    }
}

} // namespace
