// SPDX-License-Identifier: MIT
#pragma once

#include "chip_state.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace pelmora::cli {

// The boards a command works on: its board, or both, the receiver first.
[[nodiscard]] std::vector<ChipType> boardsOf(const CommandArgs& args);

// What to commit to a board; nothing when it cannot be worked out (the
// reason has been shown).
using CommitOf = std::function<std::optional<ChipSettings>(ChipType)>;

// Commits to each board in turn as a panel does, the receiver first; with
// two, their messages name the board. A board that fails leaves the rest
// alone. When that leaves one board changed and the other not, or a board
// with its rows but not its flag, a last message says what each got. True
// when every board took all of it.
[[nodiscard]] bool commitBoards(CommandRun& run, std::span<const ChipType> chips, const CommitOf& commitOf);

} // namespace pelmora::cli
