// SPDX-License-Identifier: MIT
#include "detected_pair.h"

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

using emu::BoardKind;
using emu::FaultKind;
using Bytes = std::vector<std::uint8_t>;

constexpr double kFaultFromMs = DetectedPair::kFaultFromMs;

// Row n holds 0x10 + n, so a byte's value tells which row it came from. Row 0 goes into byte 3 of
// a report and row 14 into byte 17, hence the run from 10 to 1e in the expected reports.
constexpr SendImage kRows{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                          0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e};

// Inheriting from DetectedPair lets the test bodies use `bench`, `session`, `rx` and `tx`
// directly; `rx` and `tx` record what each board's client was handed. Derived fixtures pass faults
// for board 0, the receiver, and without faults both boards answer normally.
class CommandSet : public ::testing::Test, protected DetectedPair {
protected:
    explicit CommandSet(std::vector<emu::BoardFault> faults = {}) : DetectedPair(std::move(faults)) {}

    // Builds a full-length expected report from its leading bytes, padding with `fill` up to
    // kReportSize, so that comparing with it also checks the tail of the buffer.
    static Bytes report(const std::string& head, std::uint8_t fill = 0)
    {
        Bytes bytes = hexBytes(head);
        bytes.resize(kReportSize, fill);
        return bytes;
    }
};

TEST_F(CommandSet, QueriesWriteKindOneAndTheirCode)
{
    // Each entry pairs a query with the code expected in byte 2. Values that the commands return
    // are not looked at here.
    const struct {
        std::function<void()> command;
        std::uint8_t code;
    } queries[] = {
        {[&] { session.ReadRows(eCT_RX); }, 1},
        {[&] { session.ReadDirty(eCT_RX); }, 9},
        {[&] { (void)session.getAutoSynthBand(eCT_RX); }, 11},
        {[&] { (void)session.getResetCount(eCT_RX); }, 10},
        {[&] { session.ReadSerialNumber(eCT_RX); }, 6},
        {[&] { session.ReadFirmwareVersion(eCT_RX); }, 7},
    };
    for (const auto& q : queries) {
        q.command();
        // Taken after every single query, so a count of one shows that a query costs exactly one
        // write.
        const auto writes = bench.takeWrites();
        ASSERT_EQ(writes.size(), 1U);
        // Only the three leading bytes are compared: 0, then 1 for a query where actions have 2,
        // then the code.
        EXPECT_EQ(Bytes(writes[0].begin(), writes[0].begin() + 3), (Bytes{0, 1, q.code}));
        EXPECT_EQ(writes[0].size(), kReportSize);
    }
    EXPECT_TRUE(bench.messages.shown.empty());
}

TEST_F(CommandSet, ResultsAreReturnedAndReachTheBoardsClient)
{
    const std::optional<RowImage> rows = session.ReadRows(eCT_RX);
    const std::optional<bool> dirty = session.ReadDirty(eCT_TX);
    const std::optional<SerialNumberRecord> serial = session.ReadSerialNumber(eCT_RX);
    session.ReadSerialNumber(eCT_TX);
    const std::optional<FirmwareVersionRecord> firmware = session.ReadFirmwareVersion(eCT_TX);
    // Comparing an optional with a plain value fails when the optional is empty, so these lines
    // also check that each read succeeded. at(0) throws instead of reading past the end if the
    // client was handed nothing.
    EXPECT_EQ(rows, rx.rows.at(0));
    EXPECT_EQ(dirty, false);
    EXPECT_EQ(serial, rx.serials.at(0));
    EXPECT_EQ(firmware, tx.firmware.at(0));

    ASSERT_EQ(rx.rows.size(), 1U);
    const RowImage factory{0x00, 0x00, 0x00, 0x03, 0x9E, 0x0F, 0xC7, 0x90,
                           0xE0, 0x00, 0xF0, 0x01, 0x5F, 0x80, 0x75};
    // Compares the first 15 bytes, one for each row a SendImage carries.
    EXPECT_TRUE(std::equal(factory.begin(), factory.begin() + 15, rx.rows[0].begin()));
    EXPECT_EQ(tx.dirty, std::vector<bool>{false});
    EXPECT_EQ(session.serialText(eCT_RX), "RX10231");
    EXPECT_EQ(session.serialText(eCT_TX), "TX10232");
    ASSERT_EQ(tx.firmware.size(), 1U);
    EXPECT_EQ(tx.firmware[0], (FirmwareVersionRecord{1, 4, 0, 7, 0}));
    // The rows were read from the receiver only, so the transmitter's client must not have been
    // given them.
    EXPECT_TRUE(tx.rows.empty());
}

TEST_F(CommandSet, ActionsBuildOnTheReusedRequestBuffer)
{
    // The order of the four actions matters: each one overwrites only part of the request left by
    // the one before, and the expected reports below follow from that.
    session.SendRows(eCT_TX, kRows);
    session.setAutoSynthBand(eCT_TX, 1);
    session.SaveToNVRAM(eCT_TX);
    session.ReloadRows(eCT_TX);
    const auto writes = bench.takeWrites();
    ASSERT_EQ(writes.size(), 4U);
    EXPECT_EQ(writes[0], report("00 02 01 10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e"));
    // Bytes 4-17 still hold rows 1-14 of the row write.
    EXPECT_EQ(writes[1], report("00 02 0b 01 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e"));
    // Byte 3 is still the band argument 1. A save sets only the kind and the code, as its report
    // after a refused command further down shows, where byte 3 is 0.
    EXPECT_EQ(writes[2], report("00 02 03 01 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e"));
    EXPECT_EQ(writes[3], report("00 02 08 01 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e"));
    // Every action leaves the controller 100 ms.
    EXPECT_GE(bench.clock.nowMs(), 4 * kActionPauseMs);
}

TEST_F(CommandSet, OnlyTheReceiversSendRowsClearsTheBuffer)
{
    // Leave 0xAA in byte 18 of both buffers: a transmitter row write and an
    // argument byte only reach bytes 3..17, so write it through rows first.
    SendImage high{};
    high.fill(0xAA);
    // Three writes per chip: 0 to 2 go to the receiver and 3 to 5 to the transmitter. Writes 2 and
    // 5 are therefore the kRows sends, in which no 0xAA of the earlier image may remain.
    for (ChipType chip : {eCT_RX, eCT_TX}) {
        session.SendRows(chip, high);
        session.setAutoSynthBand(chip, 0);
        session.SendRows(chip, kRows);
    }
    const auto writes = bench.takeWrites();
    ASSERT_EQ(writes.size(), 6U);
    EXPECT_EQ(writes[2], report("00 02 01 10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e"));
    EXPECT_EQ(writes[5], report("00 02 01 10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e"));
}

TEST_F(CommandSet, UnknownChipTypeSendsNothing)
{
    // A value that is neither eCT_RX nor eCT_TX. SendRows, ReadRows and ReadSerialNumber refuse it
    // with a message and write nothing.
    const auto chip = static_cast<ChipType>(3);
    session.SendRows(chip, kRows);
    session.ReadRows(chip);
    session.ReadSerialNumber(chip);
    EXPECT_TRUE(bench.takeWrites().empty());
    EXPECT_EQ(bench.messages.shown,
              (std::vector<std::string>{"SendRows: Unknown Chip Type", "ReadRows: Unknown Chip Type",
                                        "ReadRows: Unknown Chip Type"}));
    // Every other command takes a value other than 1 for the transmitter.
    session.ReadDirty(chip);
    EXPECT_EQ(tx.dirty.size(), 1U);
}

TEST_F(CommandSet, TracesShowTheBytesWrittenAndRead)
{
    session.SendRows(eCT_RX, kRows);
    session.SaveToNVRAM(eCT_TX);
    session.ReadRows(eCT_TX);
    // One line per command, in order: an action traces the report it wrote, a read the report it
    // received.
    ASSERT_EQ(bench.traces.lines.size(), 3U);
    EXPECT_EQ(bench.traces.lines[0],
              "CPelmoraDlg::SendRowsRX 00 02 01 10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e "
              "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \n\n");
    // rfind with position 0 can match only at the start, so this tests for a prefix. The save's
    // remaining bytes are left open.
    EXPECT_EQ(bench.traces.lines[1].rfind("CPelmoraDlg::SaveToNVRAM 00 02 03 ", 0), 0U);
    EXPECT_EQ(
        bench.traces.lines[2].rfind("CPelmoraDlg::ReadRows eCT_TX 00 01 00 00 f0 1f fe f4 ff 0f 3f 88 ", 0),
        0U);
    // A full reply has 33 bytes, each printed as two digits and a space, which makes 99
    // characters, and two newlines follow.
    EXPECT_EQ(bench.traces.lines[2].size(), std::string("CPelmoraDlg::ReadRows eCT_TX ").size() + 33 * 3 + 2);
}

TEST(Traces, AreLeftUnformattedWhenNobodyListens)
{
    // Says that nobody listens, and counts the calls that arrive all the same. The session must
    // ask listening() before it hands over a line.
    struct DeafTraces final : TraceSink {
        void trace(const std::string&) override { ++calls; }
        [[nodiscard]] bool listening() const override { return false; }
        int calls = 0;
    } deaf;
    VirtualBench bench(simulate({BoardKind::Receiver, BoardKind::Transmitter}));
    // Only the trace sink is replaced. The wire log is still the bench's, so takeWrites() goes on
    // seeing what this session sends.
    ControllerSession session(*bench.backend,
                              LinkContext{bench.clock, bench.messages, deaf, bench.context().wireLog},
                              kDefaultControllerVendorId);
    session.DetectControllers();
    session.SendRows(eCT_RX, kRows);
    session.SaveToNVRAM(eCT_TX);
    session.ReadRows(eCT_RX);
    session.ReadRows(eCT_TX);
    EXPECT_EQ(deaf.calls, 0);
    // Detection writes once to each of the two boards and nothing has emptied the log since, so
    // the four commands bring the count to six.
    EXPECT_EQ(bench.takeWrites().size(), 6U) << "the commands themselves ran";
}

struct FailureCase {
    const char* name;
    FaultKind fault;
    // Takes the session as an argument because the table is built before any fixture, and so any
    // session, exists.
    std::function<void(ControllerSession&)> command;
    // The exact texts in the order shown. An additional message fails the case just as a missing
    // one does.
    std::vector<std::string> messages;
};

class FailingReceiver : public CommandSet, public ::testing::WithParamInterface<FailureCase> {
protected:
    // GetParam() is static in GoogleTest, so it can be used here, before the parameter interface
    // base has been constructed.
    FailingReceiver() : CommandSet({{0, {GetParam().fault, kFaultFromMs}}}) {}
};

TEST_P(FailingReceiver, ReportsAndHandsNothingOn)
{
    const FailureCase& c = GetParam();
    c.command(session);
    EXPECT_EQ(bench.messages.shown, c.messages);
    // The client's `dirty` list is left out on purpose: ReadDirty hands on false even after a
    // failure, which has its own test below.
    EXPECT_TRUE(rx.rows.empty());
    EXPECT_TRUE(rx.serials.empty());
    EXPECT_TRUE(rx.firmware.empty());
    // A failed command must free the link again, or every later command to this board would be
    // refused as busy.
    EXPECT_FALSE(session.busy(eCT_RX));
    EXPECT_TRUE(session.present(eCT_RX)); // only the poll declares a board lost
}

// Short replies have 16 bytes instead of 33. Mismatched ones have full length but the query's code
// plus 128: 129 for rows (1), 134 for the serial number (6), 138 for the reset count (10). After
// an unplug a read gives two messages, as it still tries to read once its write has failed, while
// SendRows gives one. The band and the reset count come back as 0, checked inside their lambdas.
INSTANTIATE_TEST_SUITE_P(
    Faults, FailingReceiver,
    ::testing::Values(FailureCase{"silentRows",
                                  FaultKind::Silent,
                                  [](auto& s) { s.ReadRows(eCT_RX); },
                                  {"ReadReport returned with error"}},
                      FailureCase{"shortRows",
                                  FaultKind::Short,
                                  [](auto& s) { s.ReadRows(eCT_RX); },
                                  {"ReadRows: numRead: 16 inputReport[0]: 1"}},
                      FailureCase{"mismatchRows",
                                  FaultKind::Mismatch,
                                  [](auto& s) { s.ReadRows(eCT_RX); },
                                  {"ReadRows: numRead: 33 inputReport[0]: 129"}},
                      FailureCase{"silentSerial",
                                  FaultKind::Silent,
                                  [](auto& s) { s.ReadSerialNumber(eCT_RX); },
                                  {"ReadReport returned with error"}},
                      FailureCase{"mismatchSerial",
                                  FaultKind::Mismatch,
                                  [](auto& s) { s.ReadSerialNumber(eCT_RX); },
                                  {"ReadSerialNumber: numRead: 33 inputReport[0]: 134"}},
                      FailureCase{"silentFirmware",
                                  FaultKind::Silent,
                                  [](auto& s) { s.ReadFirmwareVersion(eCT_RX); },
                                  {"ReadFirmwareVersion returned with error"}},
                      FailureCase{"shortFirmware",
                                  FaultKind::Short,
                                  [](auto& s) { s.ReadFirmwareVersion(eCT_RX); },
                                  {"ReadFirmwareVersion: numRead: 16 inputReport[0]: 7"}},
                      FailureCase{"silentBand",
                                  FaultKind::Silent,
                                  [](auto& s) { EXPECT_EQ(s.getAutoSynthBand(eCT_RX), 0); },
                                  {"getAutoSynthBand returned with error"}},
                      FailureCase{"mismatchResetCount",
                                  FaultKind::Mismatch,
                                  [](auto& s) { EXPECT_EQ(s.getResetCount(eCT_RX), 0); },
                                  {"getResetCount: numRead: 33 inputReport[0]: 138"}},
                      FailureCase{"unpluggedRows",
                                  FaultKind::Unplug,
                                  [](auto& s) { s.ReadRows(eCT_RX); },
                                  {"GUIDlgWriteReport: Can't write to device (Result: 19)!",
                                   "ReadReport returned with error"}},
                      FailureCase{"unpluggedSendRows",
                                  FaultKind::Unplug,
                                  [](auto& s) { s.SendRows(eCT_RX, kRows); },
                                  {"GUIDlgWriteReport: Can't write to device (Result: 19)!"}}),
    CaseName{});

// Board 0 takes requests but does not answer. The failed read then shows a message while its link
// is busy, and the tests below use that moment to issue commands from inside another one.
class SilentReceiver : public CommandSet {
protected:
    SilentReceiver() : CommandSet({{0, {FaultKind::Silent, kFaultFromMs}}}) {}
};

TEST_F(SilentReceiver, ReadDirtyHandsOnFalseAfterAFailure)
{
    session.ReadDirty(eCT_RX);
    // Unlike the other reads, which hand nothing on when they fail, this one still gives the
    // client false.
    EXPECT_EQ(rx.dirty, std::vector<bool>{false});
    EXPECT_EQ(bench.messages.shown, std::vector<std::string>{"ReadDirty returned with error"});
}

// The fault belongs to board 0 alone, so the transmitter answers without a message.
TEST_F(SilentReceiver, TheTransmitterIsUnaffected)
{
    session.ReadDirty(eCT_TX);
    EXPECT_EQ(tx.dirty, std::vector<bool>{false});
    EXPECT_TRUE(bench.messages.shown.empty());
}

// Board 0 answers only after the query has given up, so the reply is still waiting when the next
// command reads.
class LateReceiver : public CommandSet {
protected:
    LateReceiver() : CommandSet({{0, {FaultKind::Late, kFaultFromMs}}}) {}
};

TEST_F(LateReceiver, ALateReplyIsReadByTheNextQueryAndRejected)
{
    EXPECT_EQ(session.getResetCount(eCT_RX), 0);
    session.ReadDirty(eCT_RX); // reads the reset count's reply, 50 ms late
    // The second message shows a reply of full length, 33 bytes, with code 10 where ReadDirty
    // expects 9. The code alone is what gives the stale reply away.
    EXPECT_EQ(bench.messages.shown, (std::vector<std::string>{"getResetCount returned with error",
                                                              "ReadDirty: numRead: 33 inputReport[0]: 10"}));
    EXPECT_EQ(rx.dirty, std::vector<bool>{false});
    const auto wire = bench.takeWire();
    // Two queries with one outcome each: the first timed out, and the second received the first
    // one's reply, with its code in byte 1.
    ASSERT_EQ(wire.size(), 4U);
    EXPECT_EQ(wire[1].word, "timeout");
    EXPECT_EQ(wire[3].mark, '<');
    EXPECT_EQ(wire[3].bytes[1], kCmdResetCount);
}

class UnpluggedReceiver : public CommandSet {
protected:
    UnpluggedReceiver() : CommandSet({{0, {FaultKind::Unplug, kFaultFromMs}}}) {}
};

TEST_F(UnpluggedReceiver, AfterAFailedWriteTheHandleStaysClosed)
{
    session.SaveToNVRAM(eCT_RX);
    session.SaveToNVRAM(eCT_RX);
    // The first save fails at the device with result 19. The second finds the handle already
    // closed and fails with 9, so the session does not reopen it by itself.
    EXPECT_EQ(bench.messages.shown,
              (std::vector<std::string>{"GUIDlgWriteReport: Can't write to device (Result: 19)!",
                                        "GUIDlgWriteReport: Can't write to device (Result: 9)!"}));
    const auto wire = bench.takeWire();
    // An attempt on the closed handle is logged too, one entry for each save.
    ASSERT_EQ(wire.size(), 2U);
    EXPECT_EQ(wire[0].word, "write-failed");
}

TEST_F(SilentReceiver, ACommandFromInsideAnotherCommandsMessageIsRefused)
{
    // The failed read's box is open while the receiver's link is busy; the
    // user then works a control that sends rows, and the poll ticks.
    bench.messages.whileOpen = [&](const std::string& text) {
        // The refusals below open messages of their own and so enter this callback again; without
        // the test for the text it would call itself over and over.
        if (text != "ReadReport returned with error")
            return;
        (void)bench.takeWire();
        session.SendRows(eCT_RX, kRows);
        EXPECT_EQ(session.getAutoSynthBand(eCT_RX), 0);
        // The tick must pass quietly: it writes nothing, adds no message to the list below and
        // hands on no analog values.
        session.onTimer();
        EXPECT_TRUE(bench.takeWrites().empty());
        session.ReadDirty(eCT_TX); // the other board's link is free
        EXPECT_EQ(bench.takeWrites().size(), 1U);
    };
    session.ReadRows(eCT_RX);
    EXPECT_EQ(
        bench.messages.shown,
        (std::vector<std::string>{
            "ReadReport returned with error",
            "SendRows was not carried out: the Rx controller is still busy with another command.",
            "getAutoSynthBand was not carried out: the Rx controller is still busy with another command."}));
    // The refused commands must not have ended the busy state early, nor may it outlast the outer
    // ReadRows.
    EXPECT_FALSE(session.busy(eCT_RX));
    EXPECT_TRUE(tx.analog.empty());
}

// Inside the failed read's box the receiver's link is busy: a command
// refused there changes nothing a later request would carry.
TEST_F(SilentReceiver, ARefusedCommandLeavesTheRequestAsItWas)
{
    // 0x5A is a value that nothing else here writes, so it would stand out in a later request. The
    // refusal's own message has another text and does not start the command again.
    bench.messages.whileOpen = [&](const std::string& text) {
        if (text == "ReadReport returned with error")
            session.setAutoSynthBand(eCT_RX, 0x5A);
    };
    session.ReadRows(eCT_RX);
    // Removed before the save, so that the callback plays no part in the request examined next.
    bench.messages.whileOpen = {};
    (void)bench.takeWire();
    session.SaveToNVRAM(eCT_RX);
    // A save sends byte 3 as it finds it, so the 0 there shows that the refused band command was
    // turned away before it touched the request buffer.
    EXPECT_EQ(bench.takeWrites(), std::vector<Bytes>{report("00 02 03")});
}

TEST_F(SilentReceiver, ARefusedReadDirtyStillHandsOnFalse)
{
    rx.dirty.clear();
    // Starts as true, so that an empty optional afterwards proves that the inner call ran and
    // returned nothing.
    std::optional<bool> read = true;
    bench.messages.whileOpen = [&](const std::string& text) {
        if (text == "ReadReport returned with error")
            read = session.ReadDirty(eCT_RX);
    };
    session.ReadRows(eCT_RX);
    EXPECT_EQ(read, std::nullopt);
    // The caller gets an empty optional while the client gets false. The outer ReadRows hands on
    // no dirty flag, so the single entry comes from the refused call.
    EXPECT_EQ(rx.dirty, std::vector<bool>{false});
    EXPECT_EQ(bench.messages.shown.back(),
              "ReadDirty was not carried out: the Rx controller is still busy with another command.");
}

TEST(NeverAttached, TheWireLogNamesTheLinkByItsBoard)
{
    // Only a receiver exists, so the transmitter's link never gets a device.
    VirtualBench bench(simulate({BoardKind::Receiver}));
    ControllerSession session(*bench.backend, bench.context(), kDefaultControllerVendorId);
    session.DetectControllers();
    (void)bench.takeWire();
    session.SendRows(eCT_TX, kRows);
    // ReadRows goes on to read after its write has failed, so it leaves two of the three lines
    // expected below: a failed write and a read error.
    EXPECT_FALSE(session.ReadRows(eCT_TX));
    std::vector<std::string> lines;
    for (const WireEvent& e : bench.takeWire())
        lines.push_back(e.name + ' ' + e.mark + ' ' + e.word);
    EXPECT_EQ(lines, (std::vector<std::string>{"tx ! write-failed", "tx ! write-failed", "tx ! error"}));
}

} // namespace
} // namespace pelmora::test
