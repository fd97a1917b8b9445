// SPDX-License-Identifier: MIT
#include "telemetry/analog_history.h"

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

// Feeds AnalogHistory records built by hand and checks its limits by age and by count, then its
// list of lock changes. The status goes into the high byte of word 9; in the last test a change to
// 1 is listed as Lock, to 3 as High and to 2 as no lamp.
TelemetrySample sample(std::int64_t unixMs, ChipType chip, std::uint8_t status)
{
    ADRecord record{};
    record[9] = static_cast<std::uint16_t>(status << 8 | 4);
    return sampleOf(unixMs, chip, record);
}

TEST(AnalogHistory, KeepsTheLastTenMinutesOfEachBoard)
{
    AnalogHistory history;
    const std::int64_t start = 1'000'000;
    for (std::int64_t t = 0; t <= 20 * 60 * 1000; t += 200)
        for (const ChipType chip : {eCT_RX, eCT_TX})
            history.add(sample(start + t, chip, 1));
    for (const ChipType chip : {eCT_RX, eCT_TX}) {
        const auto& samples = history.samples(chip);
        ASSERT_FALSE(samples.empty());
        EXPECT_EQ(samples.back().unixMs, start + 20 * 60 * 1000);
        EXPECT_EQ(samples.front().unixMs, start + 10 * 60 * 1000);
        // Both ends of the window count: 600,000 ms in steps of 200 make 3000 gaps, so 3001
        // samples.
        EXPECT_EQ(samples.size(), 3001U);
    }
}

TEST(AnalogHistory, StaysBoundedHoweverFastTheRecordsCome)
{
    AnalogHistory history;
    // These 100 seconds fit well within ten minutes, so only the capacity can trim. The status
    // alternates, so every record after the first is a lock change too, 99,999 in all.
    for (std::int64_t t = 0; t < 100'000; ++t) // one per millisecond
        history.add(sample(t, eCT_RX, static_cast<std::uint8_t>(t % 2)));
    EXPECT_EQ(history.samples(eCT_RX).size(), AnalogHistory::kCapacity);
    EXPECT_EQ(history.lockChanges().size(), AnalogHistory::kCapacity);
    EXPECT_EQ(history.samples(eCT_RX).back().unixMs, 99'999);
}

TEST(AnalogHistory, MarksEveryChangeOfLockStatePerBoard)
{
    AnalogHistory history;
    history.add(sample(0, eCT_RX, 1)); // a board's first record changes nothing
    history.add(sample(0, eCT_TX, 0));
    // No change, although TX's 0 came in between: a board is compared with its own last record.
    history.add(sample(200, eCT_RX, 1));
    history.add(sample(200, eCT_TX, 1));
    history.add(sample(400, eCT_RX, 3));
    history.add(sample(400, eCT_TX, 1));
    history.add(sample(600, eCT_RX, 2));
    using Change = AnalogHistory::LockChange;
    EXPECT_EQ(history.lockChanges(), (std::deque<Change>{{200, eCT_TX, SynthLamp::Lock},
                                                         {400, eCT_RX, SynthLamp::High},
                                                         {600, eCT_RX, std::nullopt}}));
}

} // namespace
} // namespace pelmora::test
