// SPDX-License-Identifier: MIT
#include "base/clock.h"
#include "telemetry/telemetry_csv.h"
#include "telemetry/wall_time.h"

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

// The second case needs its milliseconds padded, 42 becoming 042. The last two are one millisecond
// apart and cross into a leap day, which a plain divisible-by-100 rule would miss in the year
// 2000.
TEST(IsoTime, UtcWithMilliseconds)
{
    const struct {
        std::int64_t unixMs;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1'781'515'161'042, "2026-06-15T09:19:21.042Z"},
        {951'782'399'999, "2000-02-28T23:59:59.999Z"},
        {951'782'400'000, "2000-02-29T00:00:00.000Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isoTime(c.unixMs), c.text) << c.unixMs;
}

// The second argument is the Unix time that belongs to the clock's reading at construction; later
// readings add the time elapsed since. Results are whole milliseconds, so 200.4 adds 200.
TEST(WallTime, FollowsTheSessionClockFromItsEpoch)
{
    VirtualClock clock;
    const WallTime time(clock, 1'000'000);
    EXPECT_EQ(time.nowUnixMs(), 1'000'000);
    clock.sleepMs(200.4);
    EXPECT_EQ(time.nowUnixMs(), 1'000'200);
}

// The eleven names stand in the same order as the fields of a csvLine. A column added or moved in
// one has to be added or moved in the other.
TEST(TelemetryCsv, HeaderNamesEveryReadoutWithItsUnit)
{
    EXPECT_EQ(csvHeader(), "time,board,temperature_board_c,temperature_bga_c,power_5_v,power_4.0_v,"
                           "power_3.3_v,power_2.7_v,power_1.5_v,band,lock");
}

TEST(TelemetryCsv, LineHoldsTheValuesThePanelsShow)
{
    const struct {
        const char* name;
        ChipType chip;
        // Word 9 of the record: the low byte becomes the band column, the high byte the lock
        // column. 0x0307 reads as band 7, High; status 2 in 0x0205 matches no lamp and is written
        // as none.
        std::uint16_t synth;
        const char* tail;
    } cases[] = {
        {"receiver locked", eCT_RX, 0x0104, "rx,38.000,45.125,5.000,4.000,3.300,2.700,1.497,4,Lock"},
        {"transmitter low", eCT_TX, 0x0002, "tx,38.000,45.125,5.000,4.000,3.300,2.700,1.497,2,Low"},
        {"high", eCT_RX, 0x0307, "rx,38.000,45.125,5.000,4.000,3.300,2.700,1.497,7,High"},
        {"no lamp lit", eCT_TX, 0x0205, "tx,38.000,45.125,5.000,4.000,3.300,2.700,1.497,5,none"},
    };
    for (const auto& c : cases) {
        // Temperatures are in eighths of a degree: 304 / 8 = 38.000 and 361 / 8 = 45.125. The raw
        // value 245 appears four times and comes out as 5, 4, 3.3 and 2.7 V, so a supply read with
        // its neighbour's scale would show up.
        const ADRecord record{0x0180, 0x0040, 304, 361, 245, 245, 245, 245, 146, c.synth, 0};
        EXPECT_EQ(csvLine(sampleOf(42, c.chip, record)), std::string("1970-01-01T00:00:00.042Z,") + c.tail)
            << c.name;
    }
}

} // namespace
} // namespace pelmora::test
