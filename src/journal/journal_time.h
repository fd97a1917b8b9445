// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pelmora {

// Milliseconds since 1970 of an ISO 8601 time in UTC as the journal writes
// it ("2026-12-15T09:19:21.042Z"; the fraction may be left out); nothing for
// any other text.
[[nodiscard]] std::optional<std::int64_t> parseIsoTime(std::string_view text);

// A time a person gives: ISO 8601 in UTC as above, or the local time
// "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS".
[[nodiscard]] std::optional<std::int64_t> parseTimeArgument(std::string_view text);

} // namespace pelmora
