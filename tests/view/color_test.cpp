/*
 * Pins how a color is packed into an integer and how a color is picked along a row of stops. The
 * stops are spread evenly from 0 to 1, a t outside that range gives the nearest end, and each
 * channel is blended by itself and cut to a whole number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "view/color.h"

namespace {

constexpr colorStop black{0, 0, 0};
constexpr colorStop white{255, 255, 255};

bool sameStop(colorStop a, colorStop b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST(color, rgbPutsRedInTheLowestByte) {
    // Red fills bits 0 to 7, green 8 to 15 and blue 16 to 23, the order of a Windows COLORREF.
    EXPECT_EQ(rgb(1, 2, 3), 0x030201u);
    EXPECT_EQ(rgb(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(rgb(colorStop{8, 217, 255}), rgb(8, 217, 255));
}

TEST(color, max32) {
    EXPECT_EQ(max32(7, 8), 8);
    EXPECT_EQ(max32(8, 7), 8);
    EXPECT_EQ(max32(-3, -9), -3);
}

TEST(color, interpolateColors) {
    const std::vector<colorStop> blackWhite{black, white};
    const std::vector<colorStop> three{{0, 0, 0}, {200, 100, 50}, {0, 255, 100}};
    const std::vector<colorStop> single{{12, 34, 56}};
    struct testCase {
        const char* name;
        // Bound to the vectors above. The temporary in the last row lives as long as the table,
        // because brace initialization of an aggregate extends its lifetime.
        const std::vector<colorStop>& stops;
        double t;
        colorStop expected;
    };
    // With n stops the position is t * (n - 1); its whole part picks the pair and the rest is the
    // blend. Black to white at 0.5 is 127.5, cut to 127.
    const testCase cases[] = {
        {"start", blackWhite, 0.0, black},
        {"end", blackWhite, 1.0, white},
        {"middle is truncated, not rounded", blackWhite, 0.5, {127, 127, 127}},
        {"below the range gives the first stop", blackWhite, -0.5, black},
        {"above the range gives the last stop", blackWhite, 1.5, white},
        {"NaN gives the first stop", blackWhite, std::nan(""), black},
        {"a single stop whatever t", single, 0.7, {12, 34, 56}},
        {"a single stop beyond the range", single, 3.0, {12, 34, 56}},
        {"the middle stop of three sits at 0.5", three, 0.5, {200, 100, 50}},
        // pos = 0.5 between stops 0 and 1: 100, 50, 25.
        {"first half of three stops", three, 0.25, {100, 50, 25}},
        // pos = 1.5 between stops 1 and 2: 200 - 100 = 100, 100 + 77.5, 50 + 25.
        {"second half of three stops, falling channel", three, 0.75, {100, 177, 75}},
        // 255 - 255 / 3, with t a hair below one third.
        {"a falling channel", std::vector<colorStop>{white, black}, 1.0 / 3.0, {170, 170, 170}},
    };
    for (const testCase& c : cases) {
        SCOPED_TRACE(c.name);
        colorStop got = interpolateColors(c.stops, c.t);
        EXPECT_TRUE(sameStop(got, c.expected))
            << int(got.red) << ", " << int(got.green) << ", " << int(got.blue);
    }
}

TEST(color, interpolateColorsOfNoStopsIsBlack) {
    EXPECT_TRUE(sameStop(interpolateColors({}, 0.5), black));
}

} // namespace
