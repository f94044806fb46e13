#include "text/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// Fixed-point text must be the exact binary value rounded half to even, as glibc prints it;
// msvcrt's printf rounds ties away from zero and would make the two builds disagree.
TEST(fixedPoint, roundsTheExactBinaryValue) {
    const struct {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {0.25, 1, "0.2"}, // exact tie: to even
        {0.75, 1, "0.8"}, // exact tie: to even
        {0.35, 1, "0.3"}, // stored just below .35
        {0.45, 1, "0.5"}, // stored just above .45
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {0.5, 0, "0"},
        {1.5, 0, "2"},
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        {1.005, 2, "1.00"}, // stored below 1.005
        {12.25, 1, "12.2"},
        {1234.5, 0, "1234"},
        {0.0, 2, "0.00"},
        {7.0, 1, "7.0"},
        {99.999, 2, "100.00"},
        {0.1, 20, "0.10000000000000000555"},
        // Negative values round the same way as their magnitude.
        {-0.25, 1, "-0.2"},
        {-2.5, 0, "-2"},
        {-1.5, 0, "-2"},
        {-3.14159, 2, "-3.14"},
        {-0.04, 1, "-0.0"},
        // Large values print every digit of the stored number, without an exponent.
        {1e22, 0, "10000000000000000000000"},
        {1e23, 0, "99999999999999991611392"},
        {9223372036854775808.0, 0, "9223372036854775808"},
        {-1e22, 1, "-10000000000000000000000.0"},
        {123456789.125, 2, "123456789.12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals << " decimals");
        EXPECT_EQ(fixedPoint(c.value, c.decimals), c.expected);
    }
}

TEST(fixedPoint, largestDoubleHasAllItsDigits) {
    const std::string text = fixedPoint(std::numeric_limits<double>::max(), 2);
    EXPECT_EQ(text.size(), 309u + 3u);
    EXPECT_EQ(text.substr(0, 17), "17976931348623157");
    EXPECT_EQ(text.substr(text.size() - 3), ".00");
    EXPECT_EQ(fixedPoint(-std::numeric_limits<double>::max(), 0).size(), 310u);
    // Many decimals after a long integer part: every digit, never the short exponent form.
    const std::string many = fixedPoint(-1.9312447263823869e+184, 267);
    EXPECT_EQ(many.size(), 1u + 185u + 1u + 267u);
    EXPECT_EQ(many.substr(0, 18), "-19312447263823869");
    EXPECT_EQ(many.substr(many.size() - 268), "." + std::string(267, '0'));
}

TEST(format, verbs) {
    const struct {
        std::string actual;
        const char* expected;
    } cases[] = {
        {format("%s", {"Prüfung"}), "Prüfung"},
        {format("[%s]", {std::string()}), "[]"},
        {format("%s", {42}), "42"},
        {format("%d", {42}), "42"},
        {format("%d", {-7}), "-7"},
        {format("%d", {int64_t(9223372036854775807LL)}), "9223372036854775807"},
        {format("%d", {std::numeric_limits<int64_t>::min()}), "-9223372036854775808"},
        {format("%d", {4000000000u}), "4000000000"},
        {format("%d", {-5.9}), "-5"}, // a float argument to the integer verb: truncated
        // A float that no 64-bit integer holds keeps its own text.
        {format("%d", {1.82502e+184}), "1.82502e+184"},
        {format("%d", {1e19}), "1e+19"},
        {format("%d", {-9223372036854775808.0}), "-9223372036854775808"},
        {format("%d", {std::numeric_limits<double>::quiet_NaN()}), "NaN"},
        {format("%d", {-std::numeric_limits<double>::infinity()}), "-Inf"},
        {format("%.0f", {2.5}), "2"},
        {format("%.1f", {0.25}), "0.2"},
        {format("%.1f", {0.35}), "0.3"},
        {format("%.2f", {3.14159}), "3.14"},
        {format("%.2f", {-0.005}), "-0.01"}, // stored just beyond -0.005
        {format("%.1f", {8}), "8.0"},        // an integer argument to a float verb
        {format("%.0f", {1e20}), "100000000000000000000"},
        {format("%t", {true}), "true"},
        {format("%t", {false}), "false"},
        {format("%v", {"text"}), "text"},
        {format("%v", {42}), "42"},
        {format("%v", {-3}), "-3"},
        {format("%v", {0.1}), "0.1"},
        {format("%v", {2.0}), "2"},
        {format("%v", {true}), "true"},
        {format("%%", {}), "%"},
        {format("100%% of %d", {5}), "100% of 5"},
        {format("50%", {}), "50%"},
        {format("no verbs", {}), "no verbs"},
        {format("", {}), ""},
        {format("%s, %d, %.1f, %t", {"a", 1, 2.25, true}), "a, 1, 2.2, true"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].actual, cases[i].expected);
    }
}

// The report's label column: widths count code points, so German labels line up too.
TEST(format, widthCountsCodePoints) {
    const struct {
        std::string actual;
        std::string expected;
    } cases[] = {
        {format("%-28s|", {"Processor"}), "Processor" + std::string(19, ' ') + "|"},
        {format("%-28s|", {"Datenträger"}), "Datenträger" + std::string(17, ' ') + "|"},
        {format("%-28s|", {"Arbeitsspeicher-Durchsatz"}), "Arbeitsspeicher-Durchsatz   |"},
        {format("%-28s|", {"Prüfung läuft …"}), "Prüfung läuft …" + std::string(13, ' ') + "|"},
        {format("%-4s|", {"äöüßÄ"}), "äöüßÄ|"}, // longer than the width: not cut
        {format("%-28s|", {""}), std::string(28, ' ') + "|"},
        {format("%5d|", {42}), "   42|"},
        {format("%-5d|", {42}), "42   |"},
        {format("%6s|", {"ä"}), "     ä|"},
        {format("%8.2f|", {3.14159}), "    3.14|"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].actual, cases[i].expected);
    }
}

// A pattern and its arguments that do not fit together must still give a text, never a crash.
TEST(format, mismatchedArgumentsStillGiveText) {
    EXPECT_EQ(format("%d and %d", {1}), "1 and %!d(MISSING)");
    EXPECT_EQ(format("%d", {1, 2}), "1");
    EXPECT_EQ(format("abc%-", {1}), "abc%-");
    EXPECT_EQ(format("%.", {1.0}), "%.");
    // An unknown verb is echoed as a whole character, never half of its UTF-8 sequence.
    EXPECT_EQ(format("%· %s", {"a", "b"}), "%!· b");
    EXPECT_EQ(format("%·", {}), "%!·(MISSING)");
    EXPECT_EQ(format("%\xc2", {1}), "%!\xc2"); // not UTF-8: the one byte
    // Counts beyond a million are refused, however many digits they have; up to a million they hold.
    EXPECT_EQ(format("%.4444444444f|", {2.5}), "%!(BADPREC)2.500000|");
    EXPECT_EQ(format("%-99999999999999999999999s|", {"a"}), "%!(BADWIDTH)a|");
    EXPECT_EQ(format("%1000001d", {7}), "%!(BADWIDTH)7");
    EXPECT_EQ(format("%1000000d", {7}).size(), 1000000u);
    EXPECT_EQ(format("%.1000000f", {0.5}).size(), 1000002u);
}

} // namespace
