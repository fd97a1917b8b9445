// SPDX-License-Identifier: MIT
#include "videolib/skew_entry.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(SkewEntry, TakesTheLeadingIntegerInPsAndKeepsThePositionWhenOutOfRange)
{
    // No other case expects 77, so a kept position can't be mistaken for a converted one.
    constexpr std::uint16_t kCurrent = 77;
    // A position is the number of whole 5 ps steps: 1234 / 5 gives 246. The range is checked in ps
    // before dividing, since 2501 / 5 would also truncate to a valid 500.
    const struct {
        const char* text;
        std::uint16_t position;
    } cases[] = {
        {"1234", 246}, // truncated to a 5 ps step
        {"2500", 500},
        {"0", 0},
        {"4", 0},
        {"2501", kCurrent},
        {"-5", kCurrent},
        {"abc", 0}, // no number counts as 0
        {"", 0},
        {"  15ps", 3},
        {"+10", 2},
        {"-0", 0},
        {"- 5", 0},
        {"12 34", 2},
        {"99999999999999999999999999999999", kCurrent}, // far beyond, not wrapped round
        {"-99999999999999999999999999999999", kCurrent},
    };
    for (const auto& c : cases)
        EXPECT_EQ(skewFromEntry(c.text, kCurrent), c.position) << '"' << c.text << '"';
}

TEST(SkewEntry, LongDigitRunsSaturateInsteadOfOverflowing)
{
    // One more than a 32-bit signed integer holds, so the result type has to be wider.
    EXPECT_EQ(leadingInteger("2147483648"), 2147483648);
    EXPECT_GT(leadingInteger(std::string(400, '9')), 2500);
    EXPECT_LT(leadingInteger("-" + std::string(400, '9')), 0);
}

} // namespace
} // namespace pelmora
