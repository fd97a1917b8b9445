// SPDX-License-Identifier: MIT
#include "emu/virtual_backend.h"

#include <gtest/gtest.h>

#include <array>

namespace pelmora::emu {
namespace {

using Report = std::array<std::uint8_t, 33>;

// Drives the virtual backend as a HID client would: open a path, write a query, read the reply.
// Test and backend share one virtual clock, which reads and sleeps move forward, so latencies,
// timeouts and the start of a fault are checked exactly without real waiting. A query carries 1 in
// byte 1 and its code in byte 2; a normal reply repeats the code in byte 1 and has its data from
// byte 2 on. Faults are part of the configuration and begin at a set time.
Report query(std::uint8_t code)
{
    Report report{};
    report[1] = 1;
    report[2] = code;
    return report;
}

class VirtualBackendTest : public ::testing::Test {
protected:
    // Returns null after recording the failure, so a refused configuration shows up with its error
    // text. Tests that expect a refusal call VirtualBackend::create themselves.
    std::unique_ptr<VirtualBackend> make(VirtualBackendConfig config = {})
    {
        auto created = VirtualBackend::create(config, clock);
        EXPECT_TRUE(created.value) << created.error;
        return created.value ? std::move(*created.value) : nullptr;
    }

    std::unique_ptr<VirtualBackend> withFault(FaultKind kind, double fromMs = 0)
    {
        return make({{BoardKind::Receiver}, {{0, {kind, fromMs}}}, std::nullopt});
    }

    VirtualClock clock;
    Report in{};
};

TEST_F(VirtualBackendTest, EnumeratesTheBoardsInListOrder)
{
    auto backend =
        make({{BoardKind::Receiver, BoardKind::Other, BoardKind::Unknown}, {}, std::nullopt, 0x1234});
    const auto infos = backend->enumerate();
    ASSERT_EQ(infos.size(), 3u);
    // The configured vendor ID applies to the receiver and the unknown board; the Other kind
    // reports a different one.
    const std::array<std::uint16_t, 3> vendors{0x1234, 0x046D, 0x1234};
    for (std::size_t i = 0; i < infos.size(); ++i) {
        EXPECT_EQ(infos[i].path, "sim:" + std::to_string(i));
        EXPECT_EQ(infos[i].vendorId, vendors[i]);
    }
    EXPECT_EQ(infos[0].inputReportLength, 33);
    EXPECT_EQ(infos[0].outputReportLength, 33);
    EXPECT_EQ(backend->open("sim:2")->attributes()->vendorId, 0x1234);
    // With three boards the last path is sim:2, and a path of another form is refused too.
    EXPECT_EQ(backend->open("sim:3"), nullptr);
    EXPECT_EQ(backend->open("hidraw0"), nullptr);
}

TEST_F(VirtualBackendTest, ADeniedDeviceCannotBeOpenedFromItsTimeOn)
{
    auto backend = withFault(FaultKind::Denied, 50);
    auto before = backend->open("sim:0");
    EXPECT_NE(before, nullptr);
    EXPECT_EQ(backend->openError(), 0);
    // The start time is inclusive: at exactly 50 ms the fault is active.
    clock.sleepMs(50);
    EXPECT_EQ(backend->open("sim:0"), nullptr);
    EXPECT_EQ(backend->openError(), kHidErrorAccess);
    // A handle opened before keeps working, as on a real system.
    EXPECT_TRUE(before->write(query(4)));
    // A path that matches no board gives its own error, even while the existing board is denied.
    EXPECT_EQ(backend->open("sim:9"), nullptr);
    EXPECT_EQ(backend->openError(), kHidErrorNoDevice);
}

TEST_F(VirtualBackendTest, ReplyArrivesOnTheOtherHandleAfterTheLatency)
{
    auto backend = make();
    auto writer = backend->open("sim:1");
    auto reader = backend->open("sim:1");
    ASSERT_TRUE(writer->write(query(0x04)));

    const auto got = reader->read(in, 100);
    EXPECT_EQ(got.status, HidReadStatus::Ok);
    EXPECT_EQ(got.count, 33u);
    EXPECT_EQ(in[1], 0x04);
    EXPECT_EQ(in[2], 0x01) << "board 1 is the transmitter";
    // The read moves the clock to the reply's arrival at 2 ms, not to the end of its 100 ms.
    EXPECT_DOUBLE_EQ(clock.nowMs(), 2);

    EXPECT_EQ(reader->read(in, 100).status, HidReadStatus::Timeout);
    // The one reply is used up, so this read waits its full time: 2 + 100 = 102.
    EXPECT_DOUBLE_EQ(clock.nowMs(), 102);
}

TEST_F(VirtualBackendTest, FaultsShapeTheReply)
{
    struct Case {
        FaultKind kind;
        bool written;
        HidReadStatus status;
        std::size_t count;
        std::uint8_t code;
        double doneAtMs;
    };
    // A late reply misses the 100 ms of the read and looks like silence here. A short one ends
    // after 16 of 33 bytes, a mismatched one has the top bit of its code set, so 0x09 becomes
    // 0x89, and an unplugged board fails at once without using any time.
    const Case cases[] = {
        {FaultKind::Silent, true, HidReadStatus::Timeout, 0, 0, 100},
        {FaultKind::Late, true, HidReadStatus::Timeout, 0, 0, 100},
        {FaultKind::Short, true, HidReadStatus::Ok, 16, 0x09, 2},
        {FaultKind::Mismatch, true, HidReadStatus::Ok, 33, 0x89, 2},
        {FaultKind::Unplug, false, HidReadStatus::Error, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Clock and buffer start afresh for each case, so times count from 0 and a zero code shows
        // that the read stored none.
        clock = VirtualClock{};
        in = {};
        auto backend = withFault(c.kind);
        auto device = backend->open("sim:0");
        EXPECT_EQ(device->write(query(0x09)), c.written);
        EXPECT_EQ(device->lastError(), c.written ? 0 : kHidErrorNoDevice);
        const auto got = device->read(in, 100);
        EXPECT_EQ(got.status, c.status);
        EXPECT_EQ(got.count, c.count);
        EXPECT_EQ(in[1], c.code);
        EXPECT_DOUBLE_EQ(clock.nowMs(), c.doneAtMs);
    }
}

TEST_F(VirtualBackendTest, LateReplyStaysQueuedForTheNextRead)
{
    auto backend = withFault(FaultKind::Late);
    auto device = backend->open("sim:0");
    ASSERT_TRUE(device->write(query(0x0A)));
    EXPECT_EQ(device->read(in, 100).status, HidReadStatus::Timeout);

    // This query goes out at 100 ms. The reply to the first one arrives at 150, ahead of its own,
    // so a caller has to compare codes to know which query was answered.
    ASSERT_TRUE(device->write(query(0x09)));
    EXPECT_EQ(device->read(in, 100).status, HidReadStatus::Ok);
    EXPECT_EQ(in[1], 0x0A) << "the earlier reply comes first";
    EXPECT_DOUBLE_EQ(clock.nowMs(), 150);
}

TEST_F(VirtualBackendTest, FaultStartsAtItsTime)
{
    auto backend = withFault(FaultKind::Unplug, 50);
    auto device = backend->open("sim:0");
    ASSERT_TRUE(device->write(query(0x04)));
    EXPECT_EQ(device->read(in, 100).status, HidReadStatus::Ok);
    // The read ended at 2 ms, so this brings the clock to exactly 50.
    clock.sleepMs(48);
    EXPECT_FALSE(device->write(query(0x04)));
    EXPECT_EQ(device->lastError(), kHidErrorNoDevice);
}

// Unplugged, a board leaves the list and every handle on it dies for good;
// plugged back in, it is listed again, restarted (one more reset), and only
// handles opened since reach it.
TEST_F(VirtualBackendTest, AReplugBringsTheBoardBackToNewHandlesOnly)
{
    auto backend = make({{BoardKind::Receiver, BoardKind::Transmitter},
                         {{0, {FaultKind::Unplug, 10}}, {0, {FaultKind::Replug, 20}}},
                         std::nullopt});
    auto before = backend->open("sim:0");
    clock.sleepMs(10);
    ASSERT_EQ(backend->enumerate().size(), 1u);
    // The remaining board keeps its path; indexes do not shift when another board leaves.
    EXPECT_EQ(backend->enumerate()[0].path, "sim:1");
    EXPECT_FALSE(before->write(query(0x0A)));

    clock.sleepMs(10);
    ASSERT_EQ(backend->enumerate().size(), 2u);
    // The old handle stays dead even though its board is listed again.
    EXPECT_FALSE(before->write(query(0x0A)));
    EXPECT_EQ(before->lastError(), kHidErrorNoDevice);
    auto after = backend->open("sim:0");
    ASSERT_TRUE(after->write(query(0x0A)));
    EXPECT_EQ(after->read(in, 100).status, HidReadStatus::Ok);
    EXPECT_EQ(in[2], 2) << "the reset count of a second power-on";
}

TEST_F(VirtualBackendTest, FullQueueDropsTheOldestReport)
{
    auto backend = make();
    auto device = backend->open("sim:0");
    EXPECT_EQ(device->inputQueueLength(), 32);
    EXPECT_FALSE(device->setInputQueueLength(1));
    ASSERT_TRUE(device->setInputQueueLength(2));
    EXPECT_EQ(device->inputQueueLength(), 2);

    for (const int code : {0x04, 0x06, 0x07})
        ASSERT_TRUE(device->write(query(static_cast<std::uint8_t>(code))));
    // Ten milliseconds let all three replies arrive. The queue holds two, so the reply to 0x04 is
    // pushed out, and reads with a zero timeout then take what is left without waiting.
    clock.sleepMs(10);
    for (const int code : {0x06, 0x07}) {
        ASSERT_EQ(device->read(in, 0).status, HidReadStatus::Ok);
        EXPECT_EQ(in[1], code);
    }
    EXPECT_EQ(device->read(in, 0).status, HidReadStatus::Timeout);
}

TEST_F(VirtualBackendTest, ForeignDeviceOpensButNeverAnswers)
{
    auto backend = make({{BoardKind::Other}, {}, std::nullopt});
    auto device = backend->open("sim:0");
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->write(query(0x04)));
    EXPECT_EQ(device->read(in, 100).status, HidReadStatus::Timeout);
    // No emulated board stands behind this kind, so there is nothing to restart or inspect.
    EXPECT_FALSE(backend->powerCycle(0));
    EXPECT_EQ(backend->board(0), nullptr);
}

TEST_F(VirtualBackendTest, VideoSkewsFailWhereThereIsNoTransmitterOrItIsUnplugged)
{
    auto backend = make({{BoardKind::Receiver, BoardKind::Transmitter, BoardKind::Other},
                         {{1, {FaultKind::Unplug, 1000}}},
                         std::nullopt});
    const VideoSkews skews{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // A receiver, a foreign device and an index past the end of the list.
    for (std::size_t board : {0u, 2u, 3u}) {
        EXPECT_FALSE(backend->readVideoSkews(board)) << board;
        EXPECT_FALSE(backend->writeVideoSkews(board, skews)) << board;
        EXPECT_FALSE(backend->saveVideoSkews(board)) << board;
    }
    ASSERT_TRUE(backend->writeVideoSkews(1, skews));
    EXPECT_EQ(backend->readVideoSkews(1), skews);
    clock.sleepMs(1000);
    // The clock now stands at the start of the fault, so even reading back the skews just written
    // fails.
    EXPECT_FALSE(backend->readVideoSkews(1));
    EXPECT_FALSE(backend->writeVideoSkews(1, skews));
    EXPECT_FALSE(backend->saveVideoSkews(1));
}

TEST_F(VirtualBackendTest, RefusesAFaultOnAMissingBoard)
{
    // The one board has index 0, so a fault on index 1 has no target and the whole configuration
    // is refused.
    const auto created =
        VirtualBackend::create({{BoardKind::Receiver}, {{1, {FaultKind::Late, 0}}}, {}}, clock);
    EXPECT_FALSE(created.value);
    EXPECT_NE(created.error.find("board 1"), std::string::npos) << created.error;
}

} // namespace
} // namespace pelmora::emu
