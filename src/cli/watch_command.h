// SPDX-License-Identifier: MIT
#pragma once

#include "board_commands.h"

namespace pelmora::cli {

// Polls the boards present every interval and prints one line per analog
// record as it comes, flushed at once: text for people, CSV (the telemetry
// log's lines) or JSON lines for scripts.
[[nodiscard]] CommandOutput watchBoards(CommandRun& run);

} // namespace pelmora::cli
