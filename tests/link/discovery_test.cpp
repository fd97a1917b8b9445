// SPDX-License-Identifier: MIT
#include "session_fixture.h"

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

using emu::BoardKind;

// Runs controller discovery on simulated boards and checks which device becomes the receiver,
// which the transmitter, what was asked on the wire and what the user is told. Two tables of
// boards and faults drive the parameterised tests: a case becomes a bench, a session on the
// bench's backend detects controllers, and the outcome is compared with the case. The tests after
// the tables cover choice by serial number, a survey that does not stop early, the vendor id
// filter and a backend whose reports are too long. Device numbers on the wire and in links are
// places in the enumeration, which can differ from places in the list of boards.
struct DetectCase {
    const char* name;
    std::vector<BoardKind> boards;
    // The number in front of a fault is the board's place in boards, and the number after its kind
    // is the bench time in ms from which it applies: {1, {Unplug, 50}} takes the second board away
    // after 50 ms.
    std::vector<emu::BoardFault> faults;
    int rxDevice; // -1: no receiver
    // A place in the enumeration: with the receiver unplugged from the start, the transmitter is
    // boards[1] but is expected at 0.
    int txDevice;
    std::vector<int> asked; // devices asked their board type, in order
    // Exact texts in the order shown; an empty list demands that discovery shows nothing.
    std::vector<std::string> messages;
};

// The table's cases run as Boards/Detect, so the plain TEST(Detect, ...) tests further down form a
// suite of their own and need no parameter.
class Detect : public ::testing::TestWithParam<DetectCase> {};

TEST_P(Detect, FindsTheFirstOfEachKindInEnumerationOrder)
{
    const DetectCase& c = GetParam();
    VirtualBench bench(simulate(c.boards, c.faults));
    ControllerSession session(*bench.backend, bench.context(), kDefaultControllerVendorId);
    session.DetectControllers();

    // The case's -1 doubles as "absent", so presence is checked in both directions and the link's
    // index is compared only where a board is expected.
    EXPECT_EQ(session.present(eCT_RX), c.rxDevice >= 0);
    EXPECT_EQ(session.present(eCT_TX), c.txDevice >= 0);
    if (c.rxDevice >= 0) {
        EXPECT_EQ(session.link(eCT_RX).deviceIndex, c.rxDevice);
    }
    if (c.txDevice >= 0) {
        EXPECT_EQ(session.link(eCT_TX).deviceIndex, c.txDevice);
    }

    std::vector<int> asked;
    for (const WireEvent& e : bench.takeWire()) {
        // Keeps the requests and passes over the rest. A write that fails is not marked this way,
        // which is why unpluggedWhileListed expects {0} although device 1 was tried too.
        if (e.mark == '>') {
            // The whole 33-byte report is compared, so stray data in the unused tail fails as
            // well. Byte 2 holds the request code, 4 for the board type.
            EXPECT_EQ(e.bytes,
                      hexBytes("00 01 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                               "00 00 00 00 00 00 00 00"));
            asked.push_back(e.device);
        }
    }
    // Order and length both count: an extra entry means discovery went on after it had both
    // boards, a missing one that it gave up early.
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(bench.messages.shown, c.messages);
}

// Skipped devices keep their place in the enumeration: in otherVendorSkipped device 0 is not
// asked, and the receiver is still expected at 1. A board that fails does not end the search
// either: in silentController device 0 gives no reply, one message is shown, and the receiver at 1
// is used.
INSTANTIATE_TEST_SUITE_P(
    Boards, Detect,
    ::testing::Values(
        DetectCase{"both", {BoardKind::Receiver, BoardKind::Transmitter}, {}, 0, 1, {0, 1}, {}},
        // Both found: the third interface is never examined.
        DetectCase{"stopsWhenBothFound",
                   {BoardKind::Transmitter, BoardKind::Receiver, BoardKind::Receiver},
                   {},
                   1,
                   0,
                   {0, 1},
                   {}},
        // The second receiver is asked and left unused.
        DetectCase{"secondReceiverUnused",
                   {BoardKind::Receiver, BoardKind::Receiver, BoardKind::Transmitter},
                   {},
                   0,
                   2,
                   {0, 1, 2},
                   {}},
        DetectCase{"otherVendorSkipped", {BoardKind::Other, BoardKind::Receiver}, {}, 1, -1, {1}, {}},
        DetectCase{
            "unknownBoardTypeUnused", {BoardKind::Unknown, BoardKind::Transmitter}, {}, -1, 1, {0, 1}, {}},
        DetectCase{"silentController",
                   {BoardKind::Receiver, BoardKind::Receiver},
                   {{0, {emu::FaultKind::Silent, 0}}},
                   1,
                   -1,
                   {0, 1},
                   {"ReadBoardType failed"}},
        DetectCase{"mismatchedReply",
                   {BoardKind::Transmitter},
                   {{0, {emu::FaultKind::Mismatch, 0}}},
                   -1,
                   -1,
                   {0},
                   {"ReadBoardType failed"}},
        // An unplugged controller is not on the bus: the transmitter is listed first.
        DetectCase{"unpluggedController",
                   {BoardKind::Receiver, BoardKind::Transmitter},
                   {{0, {emu::FaultKind::Unplug, 0}}},
                   -1,
                   0,
                   {0},
                   {}},
        // Listed, then unplugged while the silent receiver keeps discovery waiting.
        DetectCase{"unpluggedWhileListed",
                   {BoardKind::Receiver, BoardKind::Transmitter},
                   {{0, {emu::FaultKind::Silent, 0}}, {1, {emu::FaultKind::Unplug, 50}}},
                   -1,
                   -1,
                   {0},
                   {"ReadBoardType failed", "GUIDlgWriteReport: Can't write to device (Result: 19)!",
                    "ReadBoardType failed"}},
        DetectCase{"nothingAttached", {}, {}, -1, -1, {}, {}}),
    CaseName{});

struct FindingsCase {
    const char* name;
    std::vector<BoardKind> boards;
    std::vector<emu::BoardFault> faults;
    // One entry per line of explanation, in order; empty when both boards were found, as there is
    // nothing to explain.
    std::vector<std::string> findings;
};

class Findings : public ::testing::TestWithParam<FindingsCase> {};

// "Nothing connected" and "may not open it" must not look alike.
TEST_P(Findings, SayWhyNoControllerCouldBeUsed)
{
    const FindingsCase& c = GetParam();
    VirtualBench bench(simulate(c.boards, c.faults));
    ControllerSession session(*bench.backend, bench.context(), kDefaultControllerVendorId);
    session.DetectControllers();
    // Works from the report the session kept, so detection has to run first.
    EXPECT_EQ(discoveryFindings(session.discoveryReport(), {}, kDefaultControllerVendorId), c.findings);
}

// The full expected text, so a change of wording has to be made here too. PELMORA_UDEV_RULE must
// expand to a string literal, because it is joined to its neighbours at compile time.
const std::string kAccessHint =
    "your user may not open the controllers: they need the udev rule " PELMORA_UDEV_RULE
    ", which the Debian package and cmake --install put there (README.md, \"Real hardware\", tells how to "
    "add it by hand); with the rule in place, run sudo udevadm control --reload && sudo udevadm trigger "
    "and re-plug the controllers";

// The first two cases differ in the count of interfaces, 0 against 1, which tells an empty bus
// from one with other vendors' devices, and in the plural that goes with it. In permissionDenied
// the refused board is #1 because the other vendor's device takes #0, and the hint follows as a
// separate entry.
INSTANTIATE_TEST_SUITE_P(
    Boards, Findings,
    ::testing::Values(
        FindingsCase{
            "nothingAttached",
            {},
            {},
            {"no HID device has vendor id 04d8 (0 HID interfaces found; controllers with another vendor "
             "id need --vendor-id)"}},
        FindingsCase{
            "otherVendorOnly",
            {BoardKind::Other},
            {},
            {"no HID device has vendor id 04d8 (1 HID interface found; controllers with another vendor "
             "id need --vendor-id)"}},
        FindingsCase{"permissionDenied",
                     {BoardKind::Other, BoardKind::Receiver},
                     {{1, {emu::FaultKind::Denied, 0}}},
                     {"#1 sim:1: cannot be opened: Permission denied", kAccessHint}},
        FindingsCase{"silent",
                     {BoardKind::Transmitter},
                     {{0, {emu::FaultKind::Silent, 0}}},
                     {"#0 sim:0: gave no board type (no valid reply to the board-type request)"}},
        FindingsCase{"unknownBoardType",
                     {BoardKind::Unknown},
                     {},
                     {"#0 sim:0: reported board type 7, neither a receiver (0) nor a transmitter (1)"}},
        FindingsCase{"bothFound", {BoardKind::Receiver, BoardKind::Transmitter}, {}, {}}),
    CaseName{});

// Several kits: only where a serial number chooses are serial numbers asked.
TEST(Detect, AskedSerialNumbersChooseTheBoards)
{
    VirtualBench bench(simulate({BoardKind::Receiver, BoardKind::Receiver, BoardKind::Transmitter}));
    ControllerSession session(*bench.backend, bench.context(), kDefaultControllerVendorId);
    // Simulated serial numbers count up from 10231 by place in the list, so the boards here are
    // RX10231, RX10232 and TX10233, and this picks the second receiver.
    session.setChoice({"RX10232", ""});
    session.DetectControllers();
    EXPECT_EQ(session.link(eCT_RX).deviceIndex, 1);
    EXPECT_EQ(session.link(eCT_TX).deviceIndex, 2);
    std::vector<std::pair<int, int>> asked; // device, code
    for (const WireEvent& e : bench.takeWire())
        if (e.mark == '>')
            asked.emplace_back(e.device, e.bytes[2]);
    // Code 4 asks the board type and 6 the serial number. Receiver 0 is asked both and passed
    // over, receiver 1 is asked both and taken, and the transmitter is taken on its type alone: no
    // {2, 6} follows.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 4}, {0, 6}, {1, 4}, {1, 6}, {2, 4}}));
    EXPECT_TRUE(unmetChoices(session.discoveryReport(), session.choice()).empty());

    // The same session detects again, and the new result replaces the old one: the transmitter
    // attached a moment ago must be gone, since TX10233 does not match.
    session.setChoice({"RX10232", "TX9"});
    session.DetectControllers();
    EXPECT_FALSE(session.present(eCT_TX));
    EXPECT_EQ(
        unmetChoices(session.discoveryReport(), session.choice()),
        (std::vector<std::string>{"no transmitter has serial number TX9; transmitters found: TX10233"}));
}

TEST(Detect, ASurveyAsksEveryControllerAndAttachesTheFirstOfEach)
{
    // The second receiver stands after a complete pair, where DetectControllers would already have
    // stopped; only a survey reaches it.
    VirtualBench bench(
        simulate({BoardKind::Receiver, BoardKind::Transmitter, BoardKind::Other, BoardKind::Receiver}));
    ControllerSession session(*bench.backend, bench.context(), kDefaultControllerVendorId);
    session.surveyControllers();
    EXPECT_EQ(session.link(eCT_RX).deviceIndex, 0);
    EXPECT_EQ(session.link(eCT_TX).deviceIndex, 1);
    const DiscoveryReport& report = session.discoveryReport();
    // The other vendor's device counts as an interface but is not among the controllers found,
    // hence 4 against 3.
    EXPECT_EQ(report.interfaces, 4U);
    // Fatal, because the loop below indexes three entries.
    ASSERT_EQ(report.found.size(), 3U);
    // 10233 is skipped: that number falls to the other vendor's board in third place.
    const std::vector<std::string> serials{"RX10231", "TX10232", "RX10234"};
    const std::vector<bool> attached{true, true, false};
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(report.found[i].serial);
        EXPECT_EQ(serialTextUtf8(*report.found[i].serial), serials[i]);
        EXPECT_EQ(report.found[i].firmware, (FirmwareVersionRecord{1, 4, 0, 7, 0}));
        // The second receiver is reported with its serial number but stays unattached, as the
        // first one holds the receiver's link.
        EXPECT_EQ(report.found[i].attached, attached[i]);
    }
    EXPECT_TRUE(bench.messages.shown.empty());
}

TEST(Detect, ComparesOnlyTheConfiguredVendorId)
{
    auto config = simulate({BoardKind::Receiver});
    config.vendorId = 0x1234;
    VirtualBench bench(config);
    // Both sessions share one backend, so the vendor id they are given is the only thing that can
    // make their results differ.
    ControllerSession defaultVendor(*bench.backend, bench.context(), kDefaultControllerVendorId);
    defaultVendor.DetectControllers();
    EXPECT_FALSE(defaultVendor.present(eCT_RX));

    ControllerSession configured(*bench.backend, bench.context(), 0x1234);
    configured.DetectControllers();
    EXPECT_TRUE(configured.present(eCT_RX));
}

// A controller of our vendor whose reports do not fit the protocol's buffers.
class OversizedBackend final : public HidBackend {
public:
    // Writes are counted in the backend, not here, so that the test can still read the count after
    // the session has let the device go. The backend must outlive its devices.
    struct Device final : HidDevice {
        explicit Device(int* written) : m_written(written) {}
        // Reports success, so a request sent by mistake would show in the count and not as a write
        // error.
        bool write(std::span<const std::uint8_t>) override { return ++*m_written > 0; }
        HidReadResult read(std::span<std::uint8_t>, int) override { return {HidReadStatus::Timeout, 0}; }
        bool setInputQueueLength(int) override { return true; }
        std::optional<int> inputQueueLength() const override { return kInputQueueReports; }
        std::optional<HidAttributes> attributes() const override
        {
            // The vendor id matches the session's, which leaves the report length as the reason
            // for a refusal.
            return HidAttributes{kDefaultControllerVendorId, 1, 1};
        }
        HidCapabilities capabilities() const override { return {65, 65}; }
        int lastError() const override { return 0; }
        int* m_written;
    };
    std::vector<HidInterfaceInfo> enumerate() override
    {
        return {{"big", kDefaultControllerVendorId, 1, 1, 65, 65}};
    }
    std::unique_ptr<HidDevice> open(const std::string&) override
    {
        return std::make_unique<Device>(&written);
    }
    int written = 0;
};

TEST(Detect, RefusesReportsLongerThanTheProtocolsWithATrace)
{
    // Declared before the session, and so destroyed after it: the session and its devices refer to
    // these objects.
    OversizedBackend backend;
    VirtualClock clock;
    RecordingMessages messages;
    RecordingTraces traces;
    ControllerSession session(backend, LinkContext{clock, messages, traces}, kDefaultControllerVendorId);
    session.DetectControllers();
    // The refusal has to come before the first request.
    EXPECT_EQ(backend.written, 0);
    EXPECT_FALSE(session.present(eCT_RX));
    EXPECT_TRUE(messages.shown.empty());
    // Fatal, as the next line reads the first trace.
    ASSERT_EQ(traces.lines.size(), 1U);
    EXPECT_NE(traces.lines[0].find("refused: reports of 65 bytes in and 65 out"), std::string::npos);
    EXPECT_EQ(
        discoveryFindings(session.discoveryReport(), {}, kDefaultControllerVendorId),
        (std::vector<std::string>{
            "#0 big: was refused: reports of 65 bytes in and 65 out (0: unknown); the controllers use 33 "
            "each way"}));
}

} // namespace
} // namespace pelmora::test
