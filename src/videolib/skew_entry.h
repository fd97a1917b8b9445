// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

namespace pelmora {

// The leading decimal integer of a typed entry, read as the C library's atoi
// reads it: blanks skipped, an optional sign, the digits up to the first
// other character; 0 when there are none. A long run of digits saturates
// far beyond any skew instead of overflowing.
[[nodiscard]] std::int64_t leadingInteger(std::string_view text);

// The trackbar position a skew entry in ps asks for: the entry / 5,
// truncated; an entry outside 0..2500 keeps the current position.
[[nodiscard]] std::uint16_t skewFromEntry(std::string_view text, std::uint16_t current);

} // namespace pelmora
