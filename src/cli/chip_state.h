// SPDX-License-Identifier: MIT
#pragma once

#include "board_commands.h"

#include <cstdint>
#include <optional>

namespace pelmora::cli {

// A chip's rows 0 .. 14 and its automatic band flag: what a panel commits.
struct ChipState {
    SendImage rows{};
    std::uint8_t autoBand = 0;
};

// The chip's rows and flag as they are now; nothing when a read failed (the
// command set has said why).
[[nodiscard]] std::optional<ChipState> readChipState(CommandRun& run, ChipType chip);

// Rows, then the flag: what a panel's commit sends.
void sendChipState(CommandRun& run, ChipType chip, const ChipState& state);

} // namespace pelmora::cli
