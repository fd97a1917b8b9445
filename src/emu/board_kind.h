// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

namespace pelmora::emu {

// What sits at one position of the virtual USB bus.
enum class BoardKind {
    Receiver,    // "rx": our controller, board type 0
    Transmitter, // "tx": our controller, board type 1
    Other,       // "other": another vendor's HID device that never answers
    Unknown,     // "unknown": our controller reporting a board type we do not know
};

[[nodiscard]] std::string_view boardKindName(BoardKind kind);
[[nodiscard]] std::optional<BoardKind> boardKindNamed(std::string_view name);

} // namespace pelmora::emu
