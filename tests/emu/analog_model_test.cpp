// SPDX-License-Identifier: MIT
#include "emu/analog_model.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelmora::emu {
namespace {

// Checks two sides of the emulated analog readings: the status word computed from the rows, and
// the slowly changing record that a seeded model returns for a given time. The first test is a
// table of rows and expected words. The second steps a model and its twin through ten simulated
// minutes and checks bounds at each step.
TEST(SynthStatusWord, FollowsTheBandModel)
{
    struct Case {
        std::uint8_t row10, row11;
        bool autoBand;
        std::uint16_t word; // status << 8 | band
    };
    // The code is bit 0 of row 10 above the high nibble of row 11, and the held band sits in bits
    // 1 to 3 of row 11. For 0x01, 0xFE the code is 16 + 15 = 31 and the held band is 0xE >> 1 = 7.
    const Case cases[] = {
        {0x00, 0x50, true, 0x0101},  // code 5 wants band 1
        {0x01, 0x00, true, 0x0104},  // code 16: bit 4 comes from row 10
        {0x01, 0xF0, true, 0x0107},  // code 31: band 7 at most
        {0x00, 0x52, false, 0x0101}, // band 1 held, 1 wanted: Lock
        {0x00, 0x54, false, 0x0302}, // band 2 held, 1 wanted: High
        {0x00, 0xF0, false, 0x0000}, // band 0 held, 3 wanted: Low
        {0x01, 0xFE, false, 0x0107}, // band 7 held, 7 wanted: Lock
    };
    for (const auto& c : cases) {
        wire::Rows rows{};
        rows[10] = c.row10;
        rows[11] = c.row11;
        EXPECT_EQ(synthStatusWord(rows, c.autoBand), c.word)
            << std::hex << int(c.row10) << " " << int(c.row11) << " auto " << c.autoBand;
    }
}

TEST(AnalogModel, TemperaturesDriftSlowlyAndRailsJitterByOneCount)
{
    AnalogModel model(0);
    AnalogModel twin(0);
    int lowest = 1000;
    int highest = 0;
    int previous = -1;
    for (double t = 0; t < 10 * 60 * 1000.0; t += 200) {
        const AnalogRecord record = model.read(t, {}, true);
        ASSERT_EQ(record, twin.read(t, {}, true)) << "a seed repeats its run";
        lowest = std::min<int>(lowest, record[2]);
        highest = std::max<int>(highest, record[2]);
        if (previous >= 0) {
            EXPECT_LE(std::abs(record[2] - previous), 1) << "at " << t;
        }
        previous = record[2];
        for (int rail = 4; rail <= 7; ++rail)
            EXPECT_NEAR(record[rail], 245, 1);
        EXPECT_NEAR(record[8], 146, 1);
    }
    // Eight counts make a degree, so the readings must stay within 288 to 320 and spread over at
    // least 16.
    EXPECT_GE(lowest, 36 * 8);
    EXPECT_LE(highest, 40 * 8);
    EXPECT_GE(highest - lowest, 2 * 8) << "a degree or two of drift";
}

} // namespace
} // namespace pelmora::emu
