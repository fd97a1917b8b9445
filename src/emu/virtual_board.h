// SPDX-License-Identifier: MIT
#pragma once

#include "emu/analog_model.h"
#include "emu/board_kind.h"
#include "emu/wire.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace pelmora::emu {

// The transmitter board's video interface: twelve skews in 5 ps steps. The
// maker's video library reaches them past the report protocol.
inline constexpr std::size_t kVideoSkewCount = 12;
inline constexpr std::uint16_t kMaxVideoSkew = 500; // 2500 ps
using VideoSkews = std::array<std::uint16_t, kVideoSkewCount>;

// The skews in use and their non-volatile copy, which a power-on loads.
struct VideoSkewState {
    VideoSkews live{};
    VideoSkews saved{};

    bool operator==(const VideoSkewState&) const = default;
};

// What a powered board keeps between runs of the program: the chip's rows and
// automatic-band flag, and the controller's non-volatile copy of both; on a
// transmitter also the video skews.
struct BoardState {
    wire::Rows rows{};
    bool autoBand = true;
    wire::Rows savedRows{};
    bool savedAutoBand = true;
    std::uint8_t resetCount = 1;         // power-ons; the firmware's counter is one byte
    std::optional<VideoSkewState> video; // transmitters only
    // The serial-number record, any 8 bytes; none: one made from the board's position.
    std::optional<wire::Serial> serial;

    bool operator==(const BoardState&) const = default;
};

// The firmware of one board's controller: answers requests, no I/O.
// Boards of kind Other have no firmware of ours.
class VirtualBoard {
public:
    // position tells boards of one kind apart (serial number, analog noise).
    VirtualBoard(BoardKind kind, std::size_t position, const BoardState& state);

    // Never-saved board: the chip's normal-operation image, automatic band on.
    [[nodiscard]] static BoardState factoryState(BoardKind kind);

    // Acts on one request, byte 0 being the report id; missing bytes read as
    // zero. The reply to a query; nothing for an action or a request the
    // firmware does not know.
    [[nodiscard]] std::optional<wire::Report> handle(std::span<const std::uint8_t> request, double nowMs);

    // Off and on: the chip gets the non-volatile rows and flag again, the
    // video interface its non-volatile skews.
    void powerCycle();

    // Nothing on a board without a video interface.
    [[nodiscard]] std::optional<VideoSkews> videoSkews() const;
    // False without a video interface or for a skew beyond kMaxVideoSkew,
    // which changes nothing.
    [[nodiscard]] bool setVideoSkews(const VideoSkews& skews);
    // Keeps the skews in use in non-volatile memory.
    [[nodiscard]] bool saveVideoSkews();

    [[nodiscard]] BoardKind kind() const { return m_kind; }
    [[nodiscard]] const BoardState& state() const { return m_state; }
    [[nodiscard]] bool dirty() const;

private:
    bool answer(std::uint8_t code, std::span<std::uint8_t> data, double nowMs);
    void act(std::uint8_t code, std::span<const std::uint8_t> args);
    void restoreSaved();

    BoardKind m_kind;
    std::size_t m_position;
    BoardState m_state;
    AnalogModel m_analog;
};

} // namespace pelmora::emu
