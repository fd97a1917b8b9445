// SPDX-License-Identifier: MIT
#include "detected_pair.h"

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

using emu::BoardKind;
using emu::FaultKind;

// Checks how a running session looks again for a controller it lacks. Boards are unplugged and
// replugged at set times of the virtual clock, and the tests compare what findMissingControllers
// returns with the session's links, the messages and the wire. ReturningReceiver starts from a
// detected pair; loseReceiver must run first, as it moves the clock to the unplugging and lets a
// tick notice the loss. The two times are absolute bench times, used both for the faults and for
// the sleeps.
constexpr double kUnplugMs = 2000;
constexpr double kReplugMs = 6000;

// The devices asked their board type, in order.
std::vector<int> askedBoardType(const std::vector<WireEvent>& wire)
{
    std::vector<int> asked;
    // Filters by request code, so polls and row reads in the same recording are not counted.
    for (const WireEvent& e : wire)
        if (e.mark == '>' && e.bytes.at(kRequestCode) == kCmdBoardType)
            asked.push_back(e.device);
    return asked;
}

// hidapi lists a controller once per top-level collection, all on one node.
class PerCollection final : public HidBackend {
public:
    explicit PerCollection(HidBackend& boards) : m_boards(boards) {}
    std::vector<HidInterfaceInfo> enumerate() override
    {
        std::vector<HidInterfaceInfo> listed;
        // Three boards become six entries: places 0 and 1 are sim:0, 2 and 3 sim:1, 4 and 5 sim:2.
        for (const HidInterfaceInfo& info : m_boards.enumerate()) {
            listed.push_back(info);
            listed.push_back(info);
        }
        return listed;
    }
    std::unique_ptr<HidDevice> open(const std::string& path) override { return m_boards.open(path); }

private:
    // Not owned: the wrapped backend has to outlive this one.
    HidBackend& m_boards;
};

TEST(Detect, ExaminesAPathListedOncePerCollectionOnlyOnce)
{
    VirtualBench bench(simulate({BoardKind::Receiver, BoardKind::Receiver, BoardKind::Transmitter}));
    PerCollection backend(*bench.backend);
    ControllerSession session(backend, bench.context(), kDefaultControllerVendorId);
    session.DetectControllers();
    // Places in the doubled list: one question per path, at its first entry.
    EXPECT_EQ(askedBoardType(bench.takeWire()), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(session.link(eCT_RX).path, "sim:0");
    EXPECT_EQ(session.link(eCT_TX).path, "sim:2");
    EXPECT_TRUE(bench.messages.shown.empty());
}

// A receiver unplugged after start-up and plugged back in later; the
// transmitter stays.
class ReturningReceiver : public ::testing::Test, protected DetectedPair {
protected:
    ReturningReceiver()
        : DetectedPair({{0, {FaultKind::Unplug, kUnplugMs}}, {0, {FaultKind::Replug, kReplugMs}}})
    {
    }

    void loseReceiver()
    {
        // Start-up may already have used some of the time, so only the rest up to the unplugging
        // is slept.
        bench.clock.sleepMs(kUnplugMs - bench.clock.nowMs());
        // The loss is noticed by the tick, not by the unplugging itself.
        session.onTimer();
        ASSERT_FALSE(session.present(eCT_RX));
        // Drops the messages and traffic of the loss, so that the tests see only what comes later.
        bench.messages.shown.clear();
        (void)bench.takeWire();
    }
};

TEST_F(ReturningReceiver, NothingIsWrittenWhileTheBoardIsAwayOrToTheBoardThatStayed)
{
    loseReceiver();
    EXPECT_TRUE(session.findMissingControllers().empty());
    // Reaches about 4000 ms, still short of the replugging at 6000.
    bench.clock.sleepMs(2000);
    EXPECT_TRUE(session.findMissingControllers().empty());
    EXPECT_TRUE(bench.takeWire().empty());
    EXPECT_TRUE(bench.messages.shown.empty());
    EXPECT_TRUE(session.present(eCT_TX));
}

TEST_F(ReturningReceiver, ComesBackOnItsOwnPathAsAtStartUp)
{
    // A look while the board is away must not spoil the later one that finds it.
    loseReceiver();
    (void)session.findMissingControllers();
    bench.clock.sleepMs(kReplugMs - bench.clock.nowMs());
    EXPECT_EQ(session.findMissingControllers(), std::vector<ChipType>{eCT_RX});
    EXPECT_TRUE(session.present(eCT_RX));
    const auto wire = bench.takeWire();
    EXPECT_EQ(askedBoardType(wire), std::vector<int>{0});
    for (const WireEvent& e : wire)
        EXPECT_EQ(e.device, 0) << "the transmitter hears nothing";

    // The new handles work; the board started again from its saved rows.
    EXPECT_TRUE(session.ReadRows(eCT_RX));
    ASSERT_EQ(rx.rows.size(), 1U);
    EXPECT_EQ(rx.rows[0][4], 0x9E);
    session.onTimer();
    // One record for the one tick since the return; the tick that noticed the loss delivered none.
    EXPECT_EQ(rx.analog.size(), 1U);
    EXPECT_TRUE(bench.messages.shown.empty());
    EXPECT_TRUE(session.findMissingControllers().empty());
    // With both boards present, a look asks nothing.
    EXPECT_TRUE(askedBoardType(bench.takeWire()).empty());
}

TEST_F(ReturningReceiver, ALookWaitsWhileALinkIsBusy)
{
    loseReceiver();
    // The board is back on the bus by now, so an empty result inside the box can only come from
    // the busy link.
    bench.clock.sleepMs(kReplugMs - bench.clock.nowMs());
    // The failed read's box holds the receiver's link busy.
    int looks = 0;
    bench.messages.whileOpen = [&](const std::string& text) {
        if (text != "ReadReport returned with error")
            return;
        EXPECT_TRUE(session.findMissingControllers().empty());
        ++looks;
    };
    session.ReadRows(eCT_RX); // the old handles fail
    // Proves that the callback ran; otherwise its expectation would pass unchecked.
    EXPECT_EQ(looks, 1);
    EXPECT_FALSE(session.present(eCT_RX));
    // The callback refers to a local variable and must not stay behind in the bench.
    bench.messages.whileOpen = {};
    EXPECT_EQ(session.findMissingControllers(), std::vector<ChipType>{eCT_RX});
}

TEST(FindMissing, ADeviceThatGaveNoBoardIsNotAskedAgainWhileItStaysListed)
{
    VirtualBench bench(simulate({BoardKind::Unknown, BoardKind::Transmitter}));
    ControllerSession session(*bench.backend, bench.context(), kDefaultControllerVendorId);
    session.DetectControllers();
    EXPECT_EQ(askedBoardType(bench.takeWire()), (std::vector<int>{0, 1}));
    // The receiver is still missing, so there is a reason to look, yet the unknown board's earlier
    // answer stands.
    for (int look = 0; look < 3; ++look)
        EXPECT_TRUE(session.findMissingControllers().empty());
    EXPECT_TRUE(bench.takeWire().empty());
}

TEST(FindMissing, FindsABoardAbsentAtStart)
{
    VirtualBench bench(simulate({BoardKind::Receiver, BoardKind::Transmitter},
                                {{1, {FaultKind::Unplug, 0}}, {1, {FaultKind::Replug, 3000}}}));
    ControllerSession session(*bench.backend, bench.context(), kDefaultControllerVendorId);
    session.DetectControllers();
    EXPECT_FALSE(session.present(eCT_TX));
    // Moves to the moment of replugging; until then only the receiver was listed.
    bench.clock.sleepMs(3000);
    EXPECT_EQ(session.findMissingControllers(), std::vector<ChipType>{eCT_TX});
    EXPECT_EQ(session.link(eCT_TX).deviceIndex, 1);
    EXPECT_TRUE(bench.messages.shown.empty());
}

} // namespace
} // namespace pelmora::test
