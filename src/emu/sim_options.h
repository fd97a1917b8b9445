// SPDX-License-Identifier: MIT
#pragma once

#include "base/result.h"
#include "emu/board_kind.h"
#include "emu/fault.h"

#include <span>
#include <string_view>
#include <vector>

namespace pelmora::emu {

// The shared command-line options that set up virtual boards.

// --simulate [LIST]: comma-separated rx, tx, other, unknown; empty means "rx,tx".
[[nodiscard]] Result<std::vector<BoardKind>> parseSimulateList(std::string_view list);

// --sim-fault BOARD:KIND[@SECONDS]: BOARD is rx or tx (the first board of that
// kind in boards) or a 0-based index into boards; KIND is silent, late, short,
// mismatch, unplug, replug or denied; SECONDS, a non-negative decimal, is when it starts (default 0).
[[nodiscard]] Result<BoardFault> parseSimFault(std::string_view text, std::span<const BoardKind> boards);

} // namespace pelmora::emu
