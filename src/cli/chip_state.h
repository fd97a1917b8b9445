// SPDX-License-Identifier: MIT
#pragma once

#include "board_commands.h"
#include "journal/chip_settings.h"

#include <cstdint>
#include <optional>

namespace pelmora::cli {

// The chip's rows and flag as they are now; nothing when a read failed (the
// command set has said why).
[[nodiscard]] std::optional<ChipSettings> readChipState(CommandRun& run, ChipType chip);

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
[[nodiscard]] Committed sendChipState(CommandRun& run, ChipType chip, const ChipSettings& state);

} // namespace pelmora::cli
