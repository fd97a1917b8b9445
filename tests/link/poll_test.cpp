// SPDX-License-Identifier: MIT
#include "detected_pair.h"

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

using emu::BoardKind;
using emu::FaultKind;

// Checks the periodic poll: a call of onTimer asks the boards for their analog records and hands
// them to the recording clients rx and tx. The fixtures derive from one base and differ in the
// fault they schedule, which starts at this bench time, so that detection is over before it
// strikes. The tests then compare records, messages, presence and wire traffic for silent,
// unplugged and faulty boards, and for a tick that falls into an open message box. The last two
// use benches of their own, one for failures that end and return, one for a reply that comes too
// late.
constexpr double kFaultFromMs = DetectedPair::kFaultFromMs;

class Poll : public ::testing::Test, protected DetectedPair {
protected:
    explicit Poll(std::vector<emu::BoardFault> faults = {}) : DetectedPair(std::move(faults)) {}
};

TEST_F(Poll, EveryTickReadsEachBoardsAnalogRecord)
{
    for (int tick = 0; tick < 3; ++tick)
        session.onTimer();
    EXPECT_EQ(rx.analog.size(), 3U);
    EXPECT_EQ(tx.analog.size(), 3U);
    const auto wire = bench.takeWire();
    // Three ticks, two boards, a request and a reply each: 12 events.
    ASSERT_EQ(wire.size(), 12U);
    // Steps over the replies. i = 0, 2, 4 gives devices 0, 1, 0.
    for (std::size_t i = 0; i < wire.size(); i += 2) {
        EXPECT_EQ(wire[i].device, static_cast<int>(i / 2 % 2)); // receiver first
        EXPECT_EQ(std::vector<std::uint8_t>(wire[i].bytes.begin(), wire[i].bytes.begin() + 3),
                  (std::vector<std::uint8_t>{0, 1, 5}));
    }
    // Plausible readings: a temperature in degrees x 8, a rail near 245 counts.
    EXPECT_GT(rx.analog[0][2], 20 * 8);
    EXPECT_LT(rx.analog[0][2], 60 * 8);
    EXPECT_NEAR(rx.analog[0][4], 245, 3);
    EXPECT_TRUE(bench.messages.shown.empty());
}

class SilentTransmitterPoll : public Poll {
protected:
    SilentTransmitterPoll() : Poll({{1, {FaultKind::Silent, kFaultFromMs}}}) {}
};

TEST_F(SilentTransmitterPoll, SkipsBothBoardsWhileACommandsBoxHoldsALink)
{
    int ticksInsideBox = 0;
    // Runs while the box of the failed read is open and the transmitter's link is held. The
    // traffic of that read is taken off first, so whatever the tick writes would stand alone.
    bench.messages.whileOpen = [&](const std::string&) {
        (void)bench.takeWire();
        session.onTimer();
        ++ticksInsideBox;
        EXPECT_TRUE(bench.takeWire().empty());
    };
    session.ReadRows(eCT_TX);
    // Without this count a box that was not shown would let the checks inside pass unseen.
    EXPECT_EQ(ticksInsideBox, 1);
    EXPECT_TRUE(rx.analog.empty());
    session.onTimer(); // the box is closed: the receiver is polled again
    EXPECT_EQ(rx.analog.size(), 1U);
}

class UnpluggedReceiverPoll : public Poll {
protected:
    UnpluggedReceiverPoll() : Poll({{0, {FaultKind::Unplug, kFaultFromMs}}}) {}
};

TEST_F(UnpluggedReceiverPoll, DeclaresTheReceiverLostAndKeepsPollingTheTransmitter)
{
    session.onTimer();
    EXPECT_EQ(bench.messages.shown,
              (std::vector<std::string>{"GUIDlgWriteReport: Can't write to device (Result: 19)!",
                                        "Connection to Rx Controller Lost"}));
    EXPECT_FALSE(session.present(eCT_RX));
    EXPECT_EQ(rx.lost, 1);
    // The loss of the receiver must not cost the transmitter its turn in the same tick.
    EXPECT_EQ(tx.analog.size(), 1U);

    bench.messages.shown.clear();
    session.onTimer();
    session.onTimer();
    EXPECT_TRUE(bench.messages.shown.empty());
    // One record from the first tick and two from these.
    EXPECT_EQ(tx.analog.size(), 3U);
    EXPECT_EQ(rx.lost, 1);
    for (const WireEvent& e : bench.takeWire())
        EXPECT_EQ(e.device == 0, e.word == "write-failed") << "only the failed write touches the receiver";
}

struct QuietCase {
    const char* name;
    FaultKind fault;
    // What a single tick is expected to show; empty for a fault that stays quiet.
    std::vector<std::string> messages;
};

// Poll already is a ::testing::Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class FaultyReceiverPoll : public Poll, public ::testing::WithParamInterface<QuietCase> {
protected:
    // GetParam can be used here because GoogleTest sets the parameter before it constructs the
    // fixture.
    FaultyReceiverPoll() : Poll({{0, {GetParam().fault, kFaultFromMs}}}) {}
};

TEST_P(FaultyReceiverPoll, ShowsNothingFromTheTickButAShortReply)
{
    session.onTimer();
    EXPECT_EQ(bench.messages.shown, GetParam().messages);
    EXPECT_TRUE(rx.analog.empty());
    // A missing or bad reply is no loss; in the unplugged case above it is a failed write that
    // ends the link.
    EXPECT_TRUE(session.present(eCT_RX));
    EXPECT_EQ(tx.analog.size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultyReceiverPoll,
                         ::testing::Values(QuietCase{"silent", FaultKind::Silent, {}},
                                           QuietCase{"mismatch", FaultKind::Mismatch, {}},
                                           QuietCase{"late", FaultKind::Late, {}},
                                           QuietCase{"short", FaultKind::Short, {"ReadAD: Read A/D Failed"}}),
                         CaseName{});

// One tick every 200 ms of the clock.
void tickFor(ControllerSession& session, VirtualClock& clock, double ms)
{
    // The end is fixed once on entry: 2000 ms make ten ticks as long as none takes more than 200.
    for (const double end = clock.nowMs() + ms; clock.nowMs() < end;) {
        const double tickStart = clock.nowMs();
        session.onTimer();
        // Waiting for replies moves the clock too, so only the rest is slept: after a tick of 30
        // ms, 170.
        clock.sleepMs(tickStart + 200 - clock.nowMs());
    }
}

TEST(PollShortReplies, AreReportedOncePerBoardUntilAGoodRecordArrives)
{
    // Both boards cut their replies short for two seconds, the receiver again later.
    constexpr double kFrom = DetectedPair::kFaultFromMs;
    // The second time ends a fault; the last one has none and goes on. Relative to kFrom, both
    // boards fail from 0 to 2000 ms, and the receiver again from 3000.
    DetectedPair boards({{0, {FaultKind::Short, kFrom, kFrom + 2000}},
                         {1, {FaultKind::Short, kFrom, kFrom + 2000}},
                         {0, {FaultKind::Short, kFrom + 3000}}});
    const std::vector<std::string> once{"ReadAD: Read A/D Failed"};
    tickFor(boards.session, boards.bench.clock, 2000);
    // About ten short replies per board, but one message for each board.
    EXPECT_EQ(boards.bench.messages.shown, (std::vector<std::string>{once[0], once[0]})) << "one per board";
    EXPECT_TRUE(boards.rx.analog.empty());

    boards.bench.messages.shown.clear();
    tickFor(boards.session, boards.bench.clock, 1000);
    EXPECT_TRUE(boards.bench.messages.shown.empty());
    EXPECT_FALSE(boards.rx.analog.empty()) << "good records in between";

    tickFor(boards.session, boards.bench.clock, 2000);
    // The good records in between have cleared the earlier report, so the same failure is shown
    // once more.
    EXPECT_EQ(boards.bench.messages.shown, once) << "the receiver's failure is new again";
    for (const WireEvent& e : boards.bench.takeWire()) {
        if (e.mark == '>') {
            EXPECT_EQ(e.bytes[2], 5) << "nothing but polls on the wire";
        }
    }
}

TEST(PollLateReply, AnEarlierRequestsReplyIsDroppedAndTheTicksValuesNotShown)
{
    // A late reply to ReadDirty arrives during the next poll: 33 bytes, code 9.
    VirtualBench bench(simulate({BoardKind::Receiver}, {{0, {FaultKind::Late, kFaultFromMs}}}));
    ControllerSession session(*bench.backend, bench.context(), kDefaultControllerVendorId);
    RecordingClient rx;
    session.DetectControllers();
    session.setClient(eCT_RX, &rx);
    bench.clock.sleepMs(kFaultFromMs);
    session.ReadDirty(eCT_RX);
    // Drops what ReadDirty itself had to say, so that only the tick is judged.
    bench.messages.shown.clear();
    session.onTimer();
    // The reply has the full length and only its code, 9 where the poll asked with 5, tells that
    // it belongs to the earlier request.
    EXPECT_TRUE(rx.analog.empty());
    EXPECT_TRUE(bench.messages.shown.empty());
}

} // namespace
} // namespace pelmora::test
