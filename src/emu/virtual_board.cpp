// SPDX-License-Identifier: MIT
#include "emu/virtual_board.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>

namespace pelmora::emu {

namespace {

// The chips' normal-operation images, rows 0..14.
constexpr wire::Rows kReceiverRows{0x00, 0x00, 0x00, 0x03, 0x9E, 0x0F, 0xC7, 0x90,
                                   0xE0, 0x00, 0xF0, 0x01, 0x5F, 0x80, 0x75};
constexpr wire::Rows kTransmitterRows{0x00, 0x00, 0xF0, 0x1F, 0xFE, 0xF4, 0xFF, 0x0F,
                                      0x3F, 0x88, 0xF0, 0x01, 0xEF, 0x80, 0x70};

// A new transmitter's skews, HD then SD: SDI clock, SDI data, I, I-Bar, Q,
// Q-Bar, in 5 ps steps.
constexpr VideoSkews kFactoryVideoSkews{60, 80, 100, 120, 100, 120, 60, 80, 100, 120, 100, 120};

// Row 15 cannot be written; ours always reads 0x00.
constexpr std::uint8_t kRow15 = 0x00;

// A board type no host knows.
constexpr std::uint8_t kBoardTypeUnknown = 7;

constexpr std::array<std::uint8_t, wire::kFirmwareSize> kFirmwareVersion{1, 4, 0, 7, 0};

// The rows are held by reference, so they must refer to constants that live as long as the
// program, as the two images above do.
struct Identity {
    BoardKind kind;
    std::uint8_t boardType;
    std::string_view serialPrefix;
    const wire::Rows& factoryRows;
};

// The unknown board differs from a receiver only in its type code and serial prefix; it borrows
// the receiver's rows. Kind Other has no entry, so it must not be looked up here.
constexpr std::array<Identity, 3> kIdentities{{
    {BoardKind::Receiver, wire::kBoardTypeReceiver, "RX", kReceiverRows},
    {BoardKind::Transmitter, wire::kBoardTypeTransmitter, "TX", kTransmitterRows},
    {BoardKind::Unknown, kBoardTypeUnknown, "UN", kReceiverRows},
}};

// The kind must be in the table, which only an assert checks. A new kind with firmware needs an
// entry before a board of it is created.
const Identity& identity(BoardKind kind)
{
    const auto* found = std::ranges::find(kIdentities, kind, &Identity::kind);
    assert(found != kIdentities.end());
    return *found;
}

// Seven printable characters and a zero, distinct per position: "RX10231".
wire::Serial serialNumber(BoardKind kind, std::size_t position)
{
    // The position is added to the number: a transmitter at position 2 gets "TX10233".
    const std::string text = std::string(identity(kind).serialPrefix) + std::to_string(10231 + position);
    wire::Serial record{};
    // At most seven characters are copied into the eight-byte record, so the last byte stays zero
    // even if a high position makes the text longer.
    std::copy_n(text.begin(), std::min(text.size(), record.size() - 1), record.begin());
    return record;
}

// Each value takes two bytes, high byte first: 0x1234 becomes 0x12, 0x34. The data must have room
// for twice as many bytes as there are values.
void putBigEndian(std::span<std::uint8_t> data, std::span<const std::uint16_t> values)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        data[2 * i] = static_cast<std::uint8_t>(values[i] >> 8);
        data[2 * i + 1] = static_cast<std::uint8_t>(values[i] & 0xFF);
    }
}

} // namespace

// The state is copied and then made to fit the kind, so the rest of the class can take the
// presence of video skews as the sign of a video interface.
VirtualBoard::VirtualBoard(BoardKind kind, std::size_t position, const BoardState& state)
    : m_kind(kind), m_position(position), m_state(state), m_analog(position)
{
    assert(kind != BoardKind::Other && "boards of another vendor have no firmware of ours");
    // Only a transmitter has a video interface; one whose state file predates
    // the skews starts with the factory ones.
    if (kind != BoardKind::Transmitter)
        m_state.video.reset();
    else if (!m_state.video)
        m_state.video = factoryState(kind).video;
}

// Live and saved copies start out equal, so a factory board is not dirty and a power cycle changes
// only its reset count.
BoardState VirtualBoard::factoryState(BoardKind kind)
{
    const auto& rows = identity(kind).factoryRows;
    BoardState state{rows, true, rows, true, 1, std::nullopt, std::nullopt};
    if (kind == BoardKind::Transmitter)
        state.video = VideoSkewState{kFactoryVideoSkews, kFactoryVideoSkews};
    return state;
}

// Compares values and keeps no history: a row that is changed and then changed back is clean
// again. Unsaved video skews do not count.
bool VirtualBoard::dirty() const
{
    return m_state.rows != m_state.savedRows || m_state.autoBand != m_state.savedAutoBand;
}

// Goes further than the reload command, which shares restoreSaved but leaves the skews and the
// counter alone. The counter is one byte, so 255 is followed by 0.
void VirtualBoard::powerCycle()
{
    restoreSaved();
    if (m_state.video)
        m_state.video->live = m_state.video->saved;
    ++m_state.resetCount;
}

std::optional<VideoSkews> VirtualBoard::videoSkews() const
{
    if (!m_state.video)
        return std::nullopt;
    return m_state.video->live;
}

bool VirtualBoard::setVideoSkews(const VideoSkews& skews)
{
    // All twelve are checked before any is stored, so one bad skew rejects the whole set. The
    // limit itself, 500, is accepted.
    if (!m_state.video || std::ranges::any_of(skews, [](std::uint16_t skew) { return skew > kMaxVideoSkew; }))
        return false;
    m_state.video->live = skews;
    return true;
}

bool VirtualBoard::saveVideoSkews()
{
    if (!m_state.video)
        return false;
    m_state.video->saved = m_state.video->live;
    return true;
}

void VirtualBoard::restoreSaved()
{
    m_state.rows = m_state.savedRows;
    m_state.autoBand = m_state.savedAutoBand;
}

// The request is copied into a full zeroed report first, so later code can index it without length
// checks; bytes beyond 33 are dropped. For example, 0, 1, 4 asks a transmitter for its board type
// and gets 0, 4, 1 followed by zeros.
std::optional<wire::Report> VirtualBoard::handle(std::span<const std::uint8_t> request, double nowMs)
{
    wire::Report in{};
    std::copy_n(request.begin(), std::min(request.size(), in.size()), in.begin());
    const std::uint8_t code = in[wire::kCodeAt];

    if (in[wire::kKindAt] == wire::kAction) {
        // An action gives no sign of whether its code was known; the host can only learn the
        // effect by a query.
        act(code, std::span(in).subspan(wire::kArgsAt));
        return std::nullopt;
    }
    if (in[wire::kKindAt] != wire::kQuery)
        return std::nullopt;

    // Zeroing sets the report id in byte 0 and clears whatever the answer leaves unused.
    wire::Report reply{};
    reply[wire::kReplyCodeAt] = code;
    if (!answer(code, std::span(reply).subspan(wire::kReplyDataAt), nowMs))
        return std::nullopt;
    return reply;
}

bool VirtualBoard::answer(std::uint8_t code, std::span<std::uint8_t> data, double nowMs)
{
    switch (code) {
    case wire::kRows:
        std::ranges::copy(m_state.rows, data.begin());
        // The stored rows end at 14, so index 15 is filled in separately to make the sixteen that
        // a query returns.
        data[wire::kWritableRows] = kRow15;
        return true;
    case wire::kBoardType:
        data[0] = identity(m_kind).boardType;
        return true;
    case wire::kAnalog:
        // The values depend on the live rows and band flag, so an unsaved change already shows in
        // them.
        putBigEndian(data, m_analog.read(nowMs, m_state.rows, m_state.autoBand));
        return true;
    case wire::kSerialNumber:
        // A serial number held in the state wins over the one made from the position.
        std::ranges::copy(m_state.serial.value_or(serialNumber(m_kind, m_position)), data.begin());
        return true;
    case wire::kFirmwareVersion:
        std::ranges::copy(kFirmwareVersion, data.begin());
        return true;
    case wire::kDirty:
        data[0] = dirty() ? 1 : 0;
        return true;
    case wire::kResetCount:
        data[0] = m_state.resetCount;
        return true;
    case wire::kAutoBand:
        data[0] = m_state.autoBand ? 1 : 0;
        return true;
    default:
        return false;
    }
}

void VirtualBoard::act(std::uint8_t code, std::span<const std::uint8_t> args)
{
    switch (code) {
    case wire::kRows:
        // All fifteen rows are replaced each time. A request that carries only five rows sets rows
        // 5 to 14 to zero, because missing bytes were zero-filled.
        std::copy_n(args.begin(), wire::kWritableRows, m_state.rows.begin());
        break;
    case wire::kSave:
        // Rows and flag are saved together, which clears the dirty state. Video skews have their
        // own save and are not touched.
        m_state.savedRows = m_state.rows;
        m_state.savedAutoBand = m_state.autoBand;
        break;
    case wire::kReload:
        restoreSaved();
        break;
    case wire::kAutoBand:
        // Any non-zero byte turns the flag on; a missing argument reads as zero and turns it off.
        m_state.autoBand = args[0] != 0;
        break;
    default:
        break;
    }
}

} // namespace pelmora::emu
