// SPDX-License-Identifier: MIT
#pragma once

#include "board_commands.h"

namespace pelmora::cli {

// The chip's fields by name: decoded from hex (no controller needed), set on
// the chip, a channel chosen as the panels' lists choose it, and the status
// the panels show.
[[nodiscard]] CommandOutput decodeRows(const CommandArgs& args);
[[nodiscard]] CommandOutput setFields(CommandRun& run);
[[nodiscard]] CommandOutput chooseChannel(CommandRun& run);
[[nodiscard]] CommandOutput showStatus(CommandRun& run);

} // namespace pelmora::cli
