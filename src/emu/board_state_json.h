// SPDX-License-Identifier: MIT
#pragma once

#include "base/result.h"
#include "emu/virtual_board.h"

#include <string>
#include <string_view>

namespace pelmora::emu {

// A board's state file: rows as hex text so a person can read and edit them.
//   {"rows": "00 00 00 03 ...", "autoBand": true,
//    "savedRows": "...", "savedAutoBand": true, "resetCount": 1,
//    "videoSkews": [60, 80, ...], "savedVideoSkews": [...]}
// A transmitter's file carries the two lists of twelve skews; a file without
// them loads with none. An optional "serial": "52 58 E9 ..." (8 hex bytes)
// gives the board a serial number of its own.
[[nodiscard]] std::string boardStateToJson(const BoardState& state);
[[nodiscard]] Result<BoardState> boardStateFromJson(std::string_view text);

} // namespace pelmora::emu
