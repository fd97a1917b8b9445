// SPDX-License-Identifier: MIT
#pragma once

#include "board_commands.h"

#include <optional>

namespace pelmora::cli {

// What a user can type, for people and scripts: a board's fields with their
// ranges, places and meanings, and the channels of the plans.

// Every field of the chip; with its rows, each field's value too.
[[nodiscard]] CommandOutput fieldsOutput(ChipType chip, const std::optional<RowImage>& rows);
// fields BOARD: the values when the board is there, the rest without it.
[[nodiscard]] CommandOutput listFields(CommandRun& run);
// channel without arguments: every plan's word, index and frequency.
[[nodiscard]] CommandOutput listChannels(const CommandArgs& args);

} // namespace pelmora::cli
