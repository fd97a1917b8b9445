// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::remote {

// A string response: in double quotes, a quote doubled, and kept to
// printable ASCII (anything else as \xNN, a backslash as \\), so that no
// client decodes a device text wrongly and no response spans two lines.
[[nodiscard]] std::string quotedString(std::string_view text);

// A string response as quotedString made it, back to the text it holds;
// nothing when the text is not one.
[[nodiscard]] std::optional<std::string> responseString(std::string_view text);

// Splits at `separator` outside quotes (either kind; a doubled quote stays
// inside); false when a quote is left open. Parameters and responses alike.
bool splitOutsideQuotes(std::string_view text, char separator, std::vector<std::string_view>& parts);

// A string parameter without its quotes (either kind, the quote doubled
// inside); nothing when the text is not one quoted string.
[[nodiscard]] std::optional<std::string> unquoted(std::string_view text);

// A non-negative integer parameter: decimal, #H.. hex, #Q.. octal, #B..
// binary, or 0x.. hex. Nothing for anything else or above 2^32 - 1.
[[nodiscard]] std::optional<std::uint32_t> parseUnsigned(std::string_view text);

// ON, OFF, 1 or 0 (any case); nothing for anything else.
[[nodiscard]] std::optional<bool> parseBoolean(std::string_view text);

// A frequency in hertz: a decimal number, optionally with a suffix HZ, KHZ,
// MHZ or GHZ (any case, spaces allowed before it).
[[nodiscard]] std::optional<double> parseFrequencyHz(std::string_view text);

// Mnemonics compare without regard to case.
[[nodiscard]] bool equalsNoCase(std::string_view a, std::string_view b);

} // namespace pelmora::remote
