#include <gtest/gtest.h>

#include <string>

#include "scan/inventory_document.h"

namespace {

TEST(cleanSpace, table) {
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        {"  Microsoft   Windows 11 Pro ", "Microsoft Windows 11 Pro"},
        {"Intel(R)\tCore(TM)\r\ni7", "Intel(R) Core(TM) i7"},
        {"", ""},
        {"   ", ""},
        {"\t\n\v\f\r", ""},
        {"word", "word"},
        // U+00A0, U+0085, U+2003, U+3000 and U+202F are white space too.
        {"a\xC2\xA0"
         "b\xC2\x85"
         "c\xE2\x80\x83"
         "d\xE3\x80\x80"
         "e\xE2\x80\xAF"
         "f",
         "a b c d e f"},
        // Letters and signs outside ASCII stay; U+200B (zero width space) is not white space.
        {" Ryzen\xE2\x84\xA2  Gr\xC3\xA4"
         "fik\xE2\x80\x8B ",
         "Ryzen\xE2\x84\xA2 Gr\xC3\xA4"
         "fik\xE2\x80\x8B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(cleanSpace(c.input), c.expected);
    }
}

} // namespace
