// SPDX-License-Identifier: MIT
#pragma once

#include "board_commands.h"

namespace pelmora::cli {

// The board's change journal: its changes newest first (since a time), the
// change before the Nth newest sent back, and the rows the journal last
// sent to the board sent back where the board lost them.
[[nodiscard]] CommandOutput showHistory(CommandRun& run);
[[nodiscard]] CommandOutput undoChange(CommandRun& run);
[[nodiscard]] CommandOutput restoreRows(CommandRun& run);

} // namespace pelmora::cli
