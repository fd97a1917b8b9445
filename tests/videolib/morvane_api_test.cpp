// SPDX-License-Identifier: MIT
#include "fake_skew_board.h"
#include "videolib/morvane_api.h"

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

// The values all differ, so a shifted or swapped entry fails the comparisons below. The last one,
// 500, sits on the upper limit: 501 is refused.
constexpr VideoSkews kSkews{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 500};

TEST(MorvaneAPI, ReadsWritesAndSavesThroughAnOpenSession)
{
    FakeSkewBoard board;
    // Sets the board's state directly rather than through writeSkews, so board.writes stays empty
    // and later counts only what the API wrote.
    board.live = kSkews;
    MorvaneAPI api(&board);
    MorvaneSession session;
    ASSERT_EQ(api.Morvane_TxInitialize(&session), MorvaneAPI::kOk);
    EXPECT_EQ(api.openSessions(), 1);

    VideoSkews read{};
    ASSERT_EQ(api.Morvane_TxGetVideoSkews(&session, read), MorvaneAPI::kOk);
    EXPECT_EQ(read, kSkews);
    VideoSkews changed = kSkews;
    // 0 is the lowest accepted skew. The change also makes the set differ from what the board
    // started with, so the check of board.saved can't pass on old values.
    changed[0] = 0;
    ASSERT_EQ(api.Morvane_TxSetVideoSkews(&session, changed), MorvaneAPI::kOk);
    ASSERT_EQ(api.Morvane_TxSaveToNvram(&session), MorvaneAPI::kOk);
    EXPECT_EQ(board.saved, changed);

    // One entry a single step too high refuses the whole set, although the other entries are in
    // range. The one recorded write is the earlier, accepted one.
    changed[5] = 501;
    EXPECT_EQ(api.Morvane_TxSetVideoSkews(&session, changed), MorvaneAPI::kBadArgument);
    EXPECT_EQ(board.writes.size(), 1u) << "a skew beyond 500 writes nothing";

    EXPECT_EQ(api.Morvane_DeInitialize(&session), MorvaneAPI::kOk);
    EXPECT_EQ(api.openSessions(), 0);
    EXPECT_EQ(api.Morvane_TxGetVideoSkews(&session, read), MorvaneAPI::kNotInitialised);
    // Closing twice is reported as kNotInitialised, not passed over as kOk.
    EXPECT_EQ(api.Morvane_DeInitialize(&session), MorvaneAPI::kNotInitialised);
}

TEST(MorvaneAPI, EveryCallOnASessionThatNeverOpenedFailsCleanly)
{
    FakeSkewBoard board;
    // Only reading fails; a write or save would succeed and be recorded. The empty records at the
    // end therefore show that the API itself stopped the calls.
    board.failRead = true;
    MorvaneAPI unreachable(&board);
    MorvaneAPI noTransport(nullptr); // real hardware: no way to the skews is known
    for (MorvaneAPI* api : {&unreachable, &noTransport}) {
        MorvaneSession session;
        EXPECT_EQ(api->Morvane_TxInitialize(&session), MorvaneAPI::kNoDevice);
        VideoSkews skews{};
        EXPECT_EQ(api->Morvane_TxGetVideoSkews(&session, skews), MorvaneAPI::kNotInitialised);
        EXPECT_EQ(api->Morvane_TxSetVideoSkews(&session, skews), MorvaneAPI::kNotInitialised);
        EXPECT_EQ(api->Morvane_TxSaveToNvram(&session), MorvaneAPI::kNotInitialised);
        EXPECT_EQ(api->Morvane_DeInitialize(&session), MorvaneAPI::kNotInitialised);
        EXPECT_EQ(api->openSessions(), 0);

        // A null session is refused before the device is looked for: the result is kBadArgument
        // here, although opening a real session gives kNoDevice.
        EXPECT_EQ(api->Morvane_TxInitialize(nullptr), MorvaneAPI::kBadArgument);
        EXPECT_EQ(api->Morvane_TxGetVideoSkews(nullptr, skews), MorvaneAPI::kBadArgument);
        EXPECT_EQ(api->Morvane_TxSetVideoSkews(nullptr, skews), MorvaneAPI::kBadArgument);
        EXPECT_EQ(api->Morvane_TxSaveToNvram(nullptr), MorvaneAPI::kBadArgument);
        EXPECT_EQ(api->Morvane_DeInitialize(nullptr), MorvaneAPI::kBadArgument);
    }
    EXPECT_TRUE(board.writes.empty());
    EXPECT_EQ(board.saves, 0);
}

TEST(MorvaneAPI, BoardFailuresAreReportedAndReopeningClosesTheOldSession)
{
    FakeSkewBoard board;
    MorvaneAPI api(&board);
    MorvaneSession session;
    ASSERT_EQ(api.Morvane_TxInitialize(&session), MorvaneAPI::kOk);
    // Opens the same session again without closing it. The count must stay 1, or each re-opening
    // would leave a session that can't be closed.
    ASSERT_EQ(api.Morvane_TxInitialize(&session), MorvaneAPI::kOk);
    EXPECT_EQ(api.openSessions(), 1);

    // Set only after the session is open, because a failing read during opening gives kNoDevice
    // and the later calls would then never reach the board.
    board.failRead = board.failWrite = board.failSave = true;
    VideoSkews skews{};
    EXPECT_EQ(api.Morvane_TxGetVideoSkews(&session, skews), MorvaneAPI::kDeviceError);
    EXPECT_EQ(api.Morvane_TxSetVideoSkews(&session, skews), MorvaneAPI::kDeviceError);
    EXPECT_EQ(api.Morvane_TxSaveToNvram(&session), MorvaneAPI::kDeviceError);
    EXPECT_EQ(api.Morvane_TxInitialize(&session), MorvaneAPI::kNoDevice);
    EXPECT_EQ(api.openSessions(), 0) << "a failed re-opening leaves the session closed";
}

} // namespace
} // namespace pelmora::test
