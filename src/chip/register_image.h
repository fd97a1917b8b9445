// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pelmora {

// Factory default rows 0 .. 14 of each chip, per board generation. Row 15
// has no default.
inline constexpr SendImage RxGen2Defaults{0x00, 0x00, 0x00, 0x03, 0xFA, 0x07, 0xC7, 0x90,
                                          0xE0, 0x00, 0xFC, 0x01, 0xEF, 0xC0, 0x70};
inline constexpr SendImage RxGen3Defaults{0x00, 0x00, 0x00, 0x03, 0x9E, 0x0F, 0xC7, 0x90,
                                          0xE0, 0x00, 0xF0, 0x01, 0x5F, 0x80, 0x76};
inline constexpr SendImage TxGen2Defaults{0x00, 0x00, 0xF0, 0x1F, 0xFE, 0xF4, 0xFF, 0x0F,
                                          0x3F, 0x8B, 0xFC, 0x01, 0xEF, 0xC0, 0x70};
inline constexpr SendImage TxGen3Defaults{0x00, 0x00, 0xF0, 0x1F, 0x3F, 0xF4, 0x8F, 0x0F,
                                          0x3F, 0x8B, 0xF0, 0x01, 0x5F, 0x80, 0x76};

enum class BoardGeneration { Gen2, Gen3 };

[[nodiscard]] const SendImage& factoryDefaults(ChipType chip, BoardGeneration generation);

// Sum of rows 0 .. 14 modulo 256; a read-back's row 15 is not summed.
// `rows` holds at least 15 bytes.
[[nodiscard]] std::uint8_t RowChecksum(std::span<const std::uint8_t> rows);

// Bits 7 .. 0 as '1' and '0': 0x0A gives "00001010".
[[nodiscard]] std::string FormatBinary(std::uint8_t value);
// "0x%02X", as register bytes are shown.
[[nodiscard]] std::string formatRegisterByte(std::uint8_t value);
// "%02X", as checksums are shown.
[[nodiscard]] std::string formatChecksum(std::uint8_t checksum);

// Typed hex values, in UTF-16 as an edit control holds them. Only 0-9, A-F
// and a-f count as hex digits.
[[nodiscard]] bool isHexDigit(char16_t c);
// An empty text becomes "00" and one character c becomes "0c"; longer
// texts are kept.
[[nodiscard]] std::u16string padHexText(std::u16string_view text);
// The first two characters as a byte, when both are hex digits.
[[nodiscard]] std::optional<std::uint8_t> parseHexByte(std::u16string_view text);

} // namespace pelmora
