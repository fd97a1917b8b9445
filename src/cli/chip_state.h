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

// How far a commit got on a board.
enum class Committed {
    NotTried, // an earlier board failed
    NotRead,  // its state could not be read, to change it
    Nothing,  // the rows' write failed
    RowsOnly, // the flag's write failed
    All,
};

// Rows, then the flag: what a panel's commit sends. A failed write ends it:
// nothing more goes to a handle that failed.
[[nodiscard]] Committed sendChipState(CommandRun& run, ChipType chip, const ChipState& state);

} // namespace pelmora::cli
