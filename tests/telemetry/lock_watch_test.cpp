// SPDX-License-Identifier: MIT
#include "telemetry/lock_watch.h"

#include "session_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelmora::test {
namespace {

// A board's record with only the synthesizer word set.
ADRecord withStatus(std::uint8_t status, std::uint8_t band = 4)
{
    // Value-initialisation zeroes the other words, so what a test sees can only come from word 9.
    ADRecord record{};
    // The shift binds tighter than the or, so the status fills the high byte and the band the low
    // one: status 1 with band 4 gives 0x0104.
    record[9] = static_cast<std::uint16_t>(status << 8 | band);
    return record;
}

// One run of the watch, told as statuses per tick. The pair order fixes the feeding order too: the
// receiver's record goes in before the transmitter's.
struct WatchCase {
    const char* name;
    // Statuses in poll order; -1 for a tick in which that board gave no record.
    std::vector<std::pair<int, int>> ticks; // receiver, transmitter
    int endsAtTick;                         // 1-based; 0: still watching
    // Compared as the whole text. With endsAtTick 0 the test returns before it reads this, so such
    // a case leaves it empty.
    const char* verdict;
};

class LockWatchCases : public ::testing::TestWithParam<WatchCase> {};

TEST_P(LockWatchCases, TellsWhichBoardsLockedFromThePollsRecords)
{
    const WatchCase& c = GetParam();
    LockWatch watch;
    watch.start("60.48 GHz");
    std::optional<std::string> verdict;
    int tick = 0;
    for (const auto& [rx, tx] : c.ticks) {
        ++tick;
        // Once a verdict is there, the rest of the tick is not fed. A further call would assign
        // its own result over the verdict.
        for (const auto& [chip, status] : {std::pair{eCT_RX, rx}, std::pair{eCT_TX, tx}})
            if (status >= 0 && !verdict)
                verdict = watch.recordRcvd(chip, withStatus(static_cast<std::uint8_t>(status)));
        // Leaving here keeps tick at the tick that gave the verdict, which is what endsAtTick is
        // compared with.
        if (verdict)
            break;
    }
    if (c.endsAtTick == 0) {
        EXPECT_FALSE(verdict);
        EXPECT_TRUE(watch.watching());
        return;
    }
    // A run without a verdict also ends with tick at the last entry, so the count alone proves
    // little; the text check below tells the two apart.
    EXPECT_EQ(tick, c.endsAtTick);
    EXPECT_EQ(verdict.value_or("(none)"), c.verdict);
    EXPECT_EQ(watch.bothLocked(), verdict->starts_with("Rx and Tx locked"));
    EXPECT_FALSE(watch.watching());
}

// The cases pin down when the watch ends. Two locked boards end it at once, even at tick 3.
// Otherwise it takes five records from each board, and four leave it watching; if one board stays
// silent, ten from the other end it. The latest record counts: in LastRecordDecides the receiver
// goes 1, 1, 0, 0, 0 and is judged Low, although it was locked at first.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, LockWatchCases,
    ::testing::Values(
        WatchCase{"BothLockAtOnce", {{1, 1}}, 1, "Rx and Tx locked at 60.48 GHz"},
        WatchCase{"TxLocksOnTheThirdRecord", {{1, 0}, {1, 0}, {1, 1}}, 3, "Rx and Tx locked at 60.48 GHz"},
        WatchCase{"TxStaysHigh",
                  {{1, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 3}},
                  5,
                  "Tx did not lock at 60.48 GHz (synthesizer High)"},
        WatchCase{"BothOff",
                  {{0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}},
                  5,
                  "Rx and Tx did not lock at 60.48 GHz (Rx synthesizer Low, Tx synthesizer status 2)"},
        WatchCase{"TxSilentIsJudgedAfterTenRxRecords",
                  {{1, -1}, {1, -1}, {1, -1}, {1, -1}, {1, -1}, {1, -1}, {1, -1}, {1, -1}, {1, -1}, {1, -1}},
                  10,
                  "Tx did not lock at 60.48 GHz (no analog record)"},
        WatchCase{"FourRecordsEachAreNotEnough", {{0, 1}, {0, 1}, {0, 1}, {0, 1}}, 0, ""},
        WatchCase{"LastRecordDecides",
                  {{1, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 1}},
                  5,
                  "Rx did not lock at 60.48 GHz (synthesizer Low)"}),
    CaseName{});

TEST(LockWatch, IgnoresRecordsUntilStartedAndANewChannelStartsAfresh)
{
    LockWatch watch;
    EXPECT_FALSE(watch.recordRcvd(eCT_RX, withStatus(1)));
    watch.start("58.32 GHz");
    EXPECT_FALSE(watch.recordRcvd(eCT_RX, withStatus(1)));
    // Starting again without a verdict drops the 58.32 GHz check together with the receiver's
    // record, so both boards have to report anew.
    watch.start("62.64 GHz");
    EXPECT_FALSE(watch.recordRcvd(eCT_TX, withStatus(1))) << "the receiver's earlier record no longer counts";
    EXPECT_EQ(watch.recordRcvd(eCT_RX, withStatus(1)), "Rx and Tx locked at 62.64 GHz");
}

} // namespace
} // namespace pelmora::test
