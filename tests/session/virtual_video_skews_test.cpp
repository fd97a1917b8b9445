// SPDX-License-Identifier: MIT
#include "session/virtual_video_skews.h"
#include "emu/virtual_backend.h"
#include "session_fixture.h"

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

using emu::BoardKind;

// Checks that VirtualVideoSkews works on the first transmitter of a simulated bench, by writing
// through it and then reading the boards straight from the backend. On a bench with no transmitter
// there is no board to pick, and reading, writing and saving must each report failure.
TEST(VirtualVideoSkews, ReachesTheFirstTransmitterInTheList)
{
    VirtualBench bench(
        simulate({BoardKind::Other, BoardKind::Receiver, BoardKind::Transmitter, BoardKind::Transmitter}));
    VirtualVideoSkews skews(*bench.backend);
    const VideoSkews wanted{5, 4, 3, 2, 1, 0, 5, 4, 3, 2, 1, 0};
    ASSERT_TRUE(skews.writeSkews(wanted));
    ASSERT_TRUE(skews.saveSkews());
    EXPECT_EQ(skews.readSkews(), wanted);
    EXPECT_EQ(bench.backend->readVideoSkews(2), wanted);
    // Board 3 is a transmitter too and must keep its own values.
    EXPECT_NE(bench.backend->readVideoSkews(3), wanted);
    EXPECT_EQ(bench.backend->board(2)->state().video->saved, wanted);
}

TEST(VirtualVideoSkews, WithoutATransmitterEveryOperationFails)
{
    VirtualBench bench(simulate({BoardKind::Receiver, BoardKind::Unknown}));
    VirtualVideoSkews skews(*bench.backend);
    EXPECT_FALSE(skews.readSkews());
    EXPECT_FALSE(skews.writeSkews({}));
    EXPECT_FALSE(skews.saveSkews());
}

} // namespace
} // namespace pelmora::test
