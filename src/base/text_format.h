// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pelmora {

// printf-style formatting into a std::string; the message and trace texts
// of the link are printf formats.
[[nodiscard]] std::string strprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Each byte as "%02x " (lower case, a space after each): the trace format.
[[nodiscard]] std::string traceBytes(std::span<const std::uint8_t> bytes);

// Bytes as two lower-case hex digits separated by single spaces.
[[nodiscard]] std::string spacedHex(std::span<const std::uint8_t> bytes);

} // namespace pelmora
