/*
 * Checks the byte-wise text helpers against tables of literals. Case folding and caseless
 * comparison touch only A to Z, so the bytes of other UTF-8 characters pass through unchanged.
 * Splitting, zero padding and searching are pinned at their empty, too long and missing inputs.
 */
#include "text/text_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(textHelpers, asciiCaseFoldingLeavesEverythingButAToZAlone) {
    EXPECT_EQ(lowerAscii("Report-JSON_/?@[`{"), "report-json_/?@[`{");
    // UTF-8 bytes are no letters here: "Ü" stays as it is.
    EXPECT_EQ(lowerAscii("\xC3\x9C"
                         "BER"),
              "\xC3\x9C"
              "ber");

    const struct {
        std::string_view a, b;
        bool equal;
    } cases[] = {
        {"GPUs", "gpus", true},
        {"installedmemory", "InstalledMemory", true},
        {"", "", true},
        {"GPU", "GPUs", false},
        {"@", "`", false}, // one apart from A and a, yet no letters
        {"\xC3\x9C", "\xC3\xBC", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
        EXPECT_EQ(equalIgnoringAsciiCase(c.a, c.b), c.equal);
    }
    EXPECT_TRUE(startsWithIgnoringAsciiCase("pci\\ven_1002", "PCI\\"));
    // The text ends before the prefix does: the two characters it has match, but that must not
    // count as a match.
    EXPECT_FALSE(startsWithIgnoringAsciiCase("PC", "PCI\\"));
}

TEST(textHelpers, splitKeepsEmptyParts) {
    // The number of parts is one more than the number of separators: ";a;;b;" has four and gives
    // five parts, and an empty text still gives one empty part.
    const struct {
        std::string_view text;
        std::vector<std::string_view> parts;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a;b", {"a", "b"}},
        {";a;;b;", {"", "a", "", "b", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(split(c.text, ';'), c.parts);
    }
}

TEST(textHelpers, zeroPaddingAndSearching) {
    EXPECT_EQ(zeroPadded(7, 2), "07");
    EXPECT_EQ(zeroPadded(0, 2), "00");
    // The width is a minimum, so no digit is cut.
    EXPECT_EQ(zeroPadded(2025, 2), "2025");
    EXPECT_EQ(zeroPadded(12, 0), "12");
    EXPECT_TRUE(contains("intel arc a770", "arc"));
    EXPECT_FALSE(contains("intel", "arc"));
}

} // namespace
