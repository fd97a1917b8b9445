// SPDX-License-Identifier: MIT
// The serve's kit on virtual boards: lock verdicts from the poll's records,
// handed to the waiting clients from the loop.
#include "cli/serve_kit.h"
#include "session_fixture.h"

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

class ServeKitTest : public ::testing::Test {
protected:
    explicit ServeKitTest(emu::VirtualBackendConfig config = {}) : bench(std::move(config))
    {
        session.DetectControllers();
    }

    // Starts a lock check whose verdict lands in `verdicts`.
    void watch(const std::string& channel)
    {
        kit.watchLock(channel, [this](const remote::LockVerdict& verdict) {
            verdicts.push_back(std::to_string(verdict.locked) + " " + verdict.text);
        });
    }

    VirtualBench bench;
    ControllerSession session{*bench.backend, bench.routedContext(), emu::wire::kControllerVendorId};
    asio::io_context io;
    cli::ServeKit kit{session, bench.routed, io};
    std::vector<std::string> verdicts;
};

// Clients asking about the same channel share one check; the verdict
// reaches them from the loop, not from inside the poll's transactions.
TEST_F(ServeKitTest, ThePollsRecordsGiveTheVerdictToEveryoneWaiting)
{
    watch("60.48 GHz");
    watch("60.48 GHz");
    session.onTimer();
    EXPECT_TRUE(verdicts.empty());
    io.poll();
    EXPECT_EQ(verdicts, (std::vector<std::string>{"1 Rx and Tx locked at 60.48 GHz",
                                                  "1 Rx and Tx locked at 60.48 GHz"}));
    session.onTimer();
    io.poll();
    EXPECT_EQ(verdicts.size(), 2U); // nobody waits any more
}

class GoneBoards : public ServeKitTest {
protected:
    GoneBoards()
        : ServeKitTest(simulate({emu::BoardKind::Receiver, emu::BoardKind::Transmitter},
                                {{0, {emu::FaultKind::Unplug, 1000}}, {1, {emu::FaultKind::Unplug, 1000}}}))
    {
    }
};

// No record will come once both boards are gone: the check ends unlocked.
TEST_F(GoneBoards, ACheckEndsWhenBothBoardsAreGone)
{
    watch("60.48 GHz");
    bench.clock.sleepMs(1000);
    session.onTimer();
    io.poll();
    EXPECT_EQ(verdicts,
              std::vector<std::string>{"0 Rx and Tx did not lock at 60.48 GHz (both controllers are gone)"});
}

} // namespace
} // namespace pelmora::test
