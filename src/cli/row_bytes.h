// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "base/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pelmora::cli {

// Hex bytes of 1 or 2 digits, given as separate arguments or space-separated
// within one, so "01 02 ..." may be quoted.
[[nodiscard]] Result<std::vector<std::uint8_t>> parseHexBytes(std::span<const std::string> args);

// Rows 0 to 14 for a write: 15 hex bytes of 1 or 2 digits, given as separate
// arguments or space-separated within one, so "01 02 ..." may be quoted; a
// 16th, row 15 as `rows` prints it, is read-only and left out.
[[nodiscard]] Result<SendImage> parseRowBytes(std::span<const std::string> args);

} // namespace pelmora::cli
