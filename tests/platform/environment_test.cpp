// The environment helpers the query builds on: unset told from empty, long and non-ASCII values.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/environment.h"
#include "support/query_fixture.h"

namespace {

TEST_F(queryTest, environmentTellsUnsetFromEmpty) {
    const char* name = "TONVELO_QUERY_TEST_VARIABLE";
    // The variable may come in from outside, so the test removes it first. Only readEnvironment
    // tells unset from empty; environmentValue gives "" here.
    setEnvironment(name, std::nullopt);
    EXPECT_EQ(readEnvironment(name), std::nullopt);
    EXPECT_EQ(environmentValue(name), "");

    setEnvironment(name, "");
    EXPECT_EQ(readEnvironment(name), std::optional<std::string>(""));

    // 12 bytes of UTF-8 and 5000 of filler. The literal is split after \x9f because the e would
    // otherwise count as another hex digit.
    const std::string longValue = "Gr\xc3\xb6\xc3\x9f"
                                  "e \xe2\x82\xac " +
                                  std::string(5000, 'x');
    setEnvironment(name, longValue);
    EXPECT_EQ(readEnvironment(name), longValue);
    EXPECT_EQ(environmentValue(name), longValue);

    setEnvironment(name, std::nullopt);
    EXPECT_EQ(readEnvironment(name), std::nullopt);
}

} // namespace
