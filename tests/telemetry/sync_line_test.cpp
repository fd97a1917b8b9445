// SPDX-License-Identifier: MIT
#include "telemetry/sync_line.h"

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

// The two channels only have to differ; the expected texts below spell them out, so a change here
// must be made there too.
constexpr const char* kOn = "63.18 GHz";
constexpr const char* kOff = "61.02 GHz";

ADRecord locked()
{
    ADRecord record{};
    record[9] = 0x0106; // Lock, band 6
    return record;
}

// A check on kOn that both boards passed.
SyncLine lockedOnChannel()
{
    SyncLine line;
    // The check has to be running before the records arrive, since it is what turns them into a
    // verdict.
    line.watchLock(kOn);
    // The arguments are the Sync state, the receiver's channel and the transmitter's. The result
    // names the channel of a check that this call stopped, and is empty here because both boards
    // are where the check wants them.
    EXPECT_FALSE(line.channelsShown({true, kOn, kOn}));
    (void)line.recordRcvd(eCT_RX, locked());
    // The receiver's record alone decides nothing; the transmitter's completes the pair and brings
    // the verdict.
    EXPECT_EQ(line.recordRcvd(eCT_TX, locked()), "Rx and Tx locked at 63.18 GHz");
    return line;
}

// Walks one line through its states: verdict, boards apart, together again, Sync off. Each step
// depends on the one before, so the order of the calls matters.
TEST(SyncLine, TheVerdictGoesForGoodWhenABoardLeavesItsChannelAndTheLineNamesBoth)
{
    SyncLine line = lockedOnChannel();
    EXPECT_FALSE(line.channelsShown({true, kOn, kOn})) << "sent again, same channel";
    EXPECT_EQ(line.text(), "Rx and Tx locked at 63.18 GHz");
    EXPECT_FALSE(line.channelsShown({true, kOff, kOn})) << "no check was running";
    EXPECT_EQ(line.text(), "Sync is on but Rx is on 61.02 GHz and Tx on 63.18 GHz");
    (void)line.channelsShown({true, kOn, kOff});
    EXPECT_EQ(line.text(), "Sync is on but Rx is on 63.18 GHz and Tx on 61.02 GHz");
    (void)line.channelsShown({true, kOn, kOn});
    EXPECT_EQ(line.text(), "") << "back on one channel, but nobody checked the lock there";
    (void)line.channelsShown({false, kOff, kOn});
    EXPECT_EQ(line.text(), "") << "boards apart without Sync are no news";
}

TEST(SyncLine, ARunningCheckStopsWhenABoardLeavesItsChannelButNotForAnUnknownOne)
{
    SyncLine line;
    line.watchLock(kOn);
    EXPECT_FALSE(line.channelsShown({true, kOn, std::nullopt})) << "the transmitter is not there";
    EXPECT_EQ(line.text(), "Checking Rx and Tx lock at 63.18 GHz...");
    // The known, different channel ends the check that the unknown one left running, and the
    // caller is told which channel it was for.
    EXPECT_EQ(line.channelsShown({true, kOn, kOff}), kOn);
    EXPECT_EQ(line.text(), "Sync is on but Rx is on 63.18 GHz and Tx on 61.02 GHz");
    // These two records would complete a running check, so two empty results show that the check
    // is really gone and not just hidden behind the text.
    EXPECT_FALSE(line.recordRcvd(eCT_RX, locked()));
    EXPECT_FALSE(line.recordRcvd(eCT_TX, locked()));

    line.watchLock(kOff); // a Sync change puts both on a channel and checks it
    // The new check also replaces the message about the boards being apart, so nothing of the
    // earlier state shows in the text.
    EXPECT_FALSE(line.channelsShown({true, kOff, kOff}));
    EXPECT_EQ(line.text(), "Checking Rx and Tx lock at 61.02 GHz...");
}

// Silence makes a finished verdict stale, so it is cleared. During a check, silence is part of
// what is being judged, so the text stays.
TEST(SyncLine, AQuietBoardTakesTheVerdictButNotARunningCheck)
{
    SyncLine line = lockedOnChannel();
    line.boardQuiet();
    EXPECT_EQ(line.text(), "");

    line.watchLock(kOn);
    line.boardQuiet();
    EXPECT_EQ(line.text(), "Checking Rx and Tx lock at 63.18 GHz...")
        << "the check judges a silent board itself";
}

} // namespace
} // namespace pelmora::test
