// SPDX-License-Identifier: MIT
// The controller session against controllers that answer anything: replies of
// any length and content, read errors, time-outs and failed writes, with
// commands arriving from inside message boxes. After every command no link is
// left busy, and whatever reaches a board's listener came from a valid reply.
#include "base/clock.h"
#include "base/sinks.h"
#include "fuzz_input.h"
#include "link/controller_session.h"
#include "link/pelmora_client.h"

#include <algorithm>
#include <array>
#include <memory>

namespace pelmora::fuzz {
namespace {

// What one board's controller last did, shared by both its handles.
struct FakeBoard {
    // Stays 0 for the first board; FakeBackend sets the second to kBoardTypeTransmitter. Replies
    // during discovery carry it as their data byte.
    int boardType = 0;
    std::uint8_t lastCode = 0;           // of the last request written
    std::vector<std::uint8_t> lastReply; // the bytes the last read handed over
};

// Keeps references to the board, the input, the clock and the backend's flag, so all four must
// outlive the handle.
class FakeDevice final : public HidDevice {
public:
    FakeDevice(FakeBoard& board, FuzzInput& input, Clock& clock, const bool& discovering)
        : m_board(board), m_input(input), m_clock(clock), m_discovering(discovering)
    {
    }

    bool write(std::span<const std::uint8_t> data) override
    {
        // Recorded even when the write then fails. A request too short to hold a code counts as
        // code 0 instead of being indexed past its end.
        m_board.lastCode = data.size() > kRequestCode ? data[kRequestCode] : 0;
        // The flag is tested first, so detection uses up no fuzz input. Afterwards one byte
        // decides each write: a multiple of 8 fails it.
        if (!m_discovering && m_input.byte() % 8 == 0) {
            m_lastError = kHidErrorNoDevice;
            return false;
        }
        return true;
    }

    HidReadResult read(std::span<std::uint8_t> buf, int timeoutMs) override
    {
        // Emptied before the outcome is chosen: after an error or a time-out, a record handed on
        // would fail CheckingClient's length check.
        m_board.lastReply.clear();
        std::vector<std::uint8_t> reply;
        if (m_discovering) {
            // The well-formed answer detection needs: full length, the request's code echoed, and
            // the board type as data.
            reply.assign(kReportSize, 0);
            reply[kReplyCode] = m_board.lastCode;
            reply[kReplyData] = static_cast<std::uint8_t>(m_board.boardType);
        } else {
            switch (m_input.byte() % 4) {
            case 0:
                return {HidReadStatus::Error, 0};
            case 1:
                // The whole wait passes on the shared clock, as it would with a silent device.
                m_clock.sleepMs(timeoutMs);
                return {HidReadStatus::Timeout, 0};
            case 2: // a full report answering the request, with any data
                // Input that has run out is padded with zeros, so the reply has full length and
                // the code can be set by index.
                reply = m_input.bytes(kReportSize);
                reply[kReplyCode] = m_board.lastCode;
                break;
            default: // anything at all
                // The length runs from 0 to one below twice a report, so short, exact and
                // oversized replies all occur. With 33-byte reports a length byte of 70 gives 70 %
                // 66 = 4 bytes.
                reply = m_input.bytes(m_input.byte() % (2 * kReportSize));
                break;
            }
        }
        // An oversized reply is cut to the caller's buffer, and lastReply keeps just that part, so
        // the checks compare against what the session could see. An empty reply is still Ok, with
        // a count of 0.
        const std::size_t count = std::min(reply.size(), buf.size());
        std::copy_n(reply.begin(), count, buf.begin());
        m_board.lastReply.assign(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(count));
        return {HidReadStatus::Ok, count};
    }

    bool setInputQueueLength(int reports) override
    {
        m_queue = reports;
        return true;
    }
    std::optional<int> inputQueueLength() const override { return m_queue; }
    std::optional<HidAttributes> attributes() const override
    {
        return HidAttributes{kDefaultControllerVendorId, 1, 1};
    }
    HidCapabilities capabilities() const override { return {kReportSize, kReportSize}; }
    int lastError() const override { return m_lastError; }

private:
    FakeBoard& m_board;
    FuzzInput& m_input;
    Clock& m_clock;
    // A reference, not a copy: handles opened during detection change behaviour as soon as the
    // backend's flag is cleared.
    const bool& m_discovering;
    int m_queue = 0;
    int m_lastError = 0;
};

class FakeBackend final : public HidBackend {
public:
    FakeBackend(FuzzInput& input, Clock& clock) : m_input(input), m_clock(clock)
    {
        // Must agree with board(), which gives index 0 for eCT_RX and index 1 otherwise.
        m_boards[1].boardType = kBoardTypeTransmitter;
    }

    std::vector<HidInterfaceInfo> enumerate() override
    {
        // Both interfaces have the same ids and report sizes; the path and the board type answered
        // tell them apart.
        return {{"fake:0", kDefaultControllerVendorId, 1, 1, kReportSize, kReportSize},
                {"fake:1", kDefaultControllerVendorId, 1, 1, kReportSize, kReportSize}};
    }
    std::unique_ptr<HidDevice> open(const std::string& path) override
    {
        return std::make_unique<FakeDevice>(m_boards[path == "fake:1" ? 1 : 0], m_input, m_clock,
                                            discovering);
    }

    FakeBoard& board(ChipType chip) { return m_boards[chip == eCT_RX ? 0 : 1]; }

    bool discovering = true;

private:
    FuzzInput& m_input;
    Clock& m_clock;
    // Devices and checking clients hold references into this array, so the backend has to outlive
    // them.
    std::array<FakeBoard, 2> m_boards;
};

// Checks every record against the reply it must have come from.
class CheckingClient final : public CPelmoraClient {
public:
    explicit CheckingClient(const FakeBoard& board) : m_board(board) {}

    void ChipRowsRcvd(const RowImage& rows) override { check(kCmdRows, rows); }
    void SerialNumberRcvd(const SerialNumberRecord& record) override { check(kCmdSerialNumber, record); }
    void FirmwareVersionRcvd(const FirmwareVersionRecord& record) override
    {
        check(kCmdFirmwareVersion, record);
    }
    void DirtyRcvd(bool dirty) override
    {
        // A false is let through unchecked, as it need not come from a reply. For a true, check()
        // ignores the array's value and asks for a nonzero data byte in the reply.
        if (dirty)
            check(kCmdDirty, std::array<std::uint8_t, 1>{1});
    }
    void ADValuesRcvd(const ADRecord& record) override
    {
        // Rebuilds the reply's bytes from the values, high byte first: 0x0123 becomes 0x01, 0x23.
        std::array<std::uint8_t, 2 * kADValueCount> bytes{};
        for (std::size_t i = 0; i < record.size(); ++i) {
            bytes[2 * i] = static_cast<std::uint8_t>(record[i] >> 8);
            bytes[2 * i + 1] = static_cast<std::uint8_t>(record[i] & 0xFF);
        }
        check(kCmdReadAD, bytes);
    }

private:
    template <std::size_t N> void check(std::uint8_t code, const std::array<std::uint8_t, N>& data)
    {
        const auto& reply = m_board.lastReply;
        // Comes first because require() aborts: the indexing below relies on a full-length reply.
        require(reply.size() == kReportSize, "a record handed on from a reply that is not 33 bytes");
        require(reply[kReplyCode] == code, "a record handed on from a reply to another command");
        if (code == kCmdDirty)
            require(reply[kReplyData] != 0, "dirty handed on from a clean reply");
        else
            require(std::equal(data.begin(), data.end(), reply.begin() + kReplyData),
                    "a record that is not the reply's data");
    }

    const FakeBoard& m_board;
};

class Driver;

// A message box during which the user may issue one more command.
class NestingSink final : public MessageSink {
public:
    NestingSink(FuzzInput& input) : m_input(input) {}
    void show(const std::string& text) override;
    // Set after construction, since the driver needs the session and the session needs this sink.
    // While null, boxes issue no command.
    Driver* driver = nullptr;

private:
    FuzzInput& m_input;
    int m_depth = 0;
};

class Driver {
public:
    Driver(ControllerSession& session, FuzzInput& input) : m_session(session), m_input(input) {}

    void command()
    {
        const std::uint8_t op = m_input.byte();
        const std::uint8_t which = m_input.byte();
        // For example 4 gives chip 1, 5 gives chip 2 and 15 gives 3, which is neither board.
        const auto chip = static_cast<ChipType>(which % 8 == 7 ? 3 : which % 2 + 1); // now and then unknown
        // Remainders 0 to 10 have their own case and 11 polls. Once the input is used up both
        // bytes are 0, which means ReadRows on chip 1.
        switch (op % 12) {
        case 0:
            m_session.ReadRows(chip);
            break;
        case 1:
            m_session.ReadDirty(chip);
            break;
        case 2:
            (void)m_session.getAutoSynthBand(chip);
            break;
        case 3:
            (void)m_session.getResetCount(chip);
            break;
        case 4:
            m_session.ReadSerialNumber(chip);
            break;
        case 5:
            m_session.ReadFirmwareVersion(chip);
            break;
        case 6: {
            SendImage rows{};
            const auto bytes = m_input.bytes(rows.size());
            std::copy(bytes.begin(), bytes.end(), rows.begin());
            m_session.SendRows(chip, rows);
            break;
        }
        case 7:
            m_session.SaveToNVRAM(chip);
            break;
        case 8:
            m_session.ReloadRows(chip);
            break;
        case 9:
            m_session.setAutoSynthBand(chip, m_input.byte());
            break;
        case 10:
            m_session.onTimer();
            break;
        default:
            m_session.PollController(chip);
            break;
        }
    }

private:
    ControllerSession& m_session;
    FuzzInput& m_input;
};

void NestingSink::show(const std::string&)
{
    // The order matters: a byte is drawn only when a nested command is possible. The depth test
    // stops a box raised by the nested command from issuing another, which bounds the recursion to
    // one level.
    if (driver == nullptr || m_depth > 0 || m_input.byte() % 4 != 0)
        return;
    ++m_depth;
    driver->command();
    --m_depth;
}

} // namespace
} // namespace pelmora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pelmora;
    using namespace pelmora::fuzz;
    FuzzInput input(data, size);
    VirtualClock clock;
    FakeBackend backend(input, clock);
    NestingSink messages(input);
    NullTraceSink traces;
    // Declared after the backend, clock and sinks it refers to, so it is destroyed before them.
    ControllerSession session(backend, LinkContext{clock, messages, traces}, kDefaultControllerVendorId);
    session.DetectControllers();
    require(session.present(eCT_RX) && session.present(eCT_TX), "well-behaved controllers not found");
    // Detection is over: from here the already opened handles take their answers from the input.
    backend.discovering = false;

    // Each client watches the same FakeBoard that its controller's handles write to.
    CheckingClient rx(backend.board(eCT_RX));
    CheckingClient tx(backend.board(eCT_TX));
    session.setClient(eCT_RX, &rx);
    session.setClient(eCT_TX, &tx);
    Driver driver(session, input);
    messages.driver = &driver;
    // Ends because each command draws at least two bytes; a missing second byte reads as 0.
    while (!input.empty()) {
        driver.command();
        // Checked once the outer command has returned, so it also covers a command nested in one
        // of its boxes.
        require(!session.busy(eCT_RX) && !session.busy(eCT_TX), "a command left a link busy");
    }
    return 0;
}
