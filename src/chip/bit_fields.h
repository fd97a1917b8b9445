// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>

namespace pelmora {

// Some of a field's bits, side by side in one row; bit 7 is a row's most
// significant bit.
struct BitRun {
    std::uint8_t row = 0;
    std::uint8_t msb = 0;
    std::uint8_t width = 0; // 0: no run
};

// Where a field lies in a chip's rows. A field split over two rows keeps
// its high bits in the first run.
struct FieldLayout {
    std::uint8_t width = 0;
    BitRun high;
    BitRun low;
};

// A field of `width` bits at row, msb .. msb - width + 1.
[[nodiscard]] constexpr FieldLayout bits(int row, int msb, int width)
{
    return {
        static_cast<std::uint8_t>(width),
        {static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(msb), static_cast<std::uint8_t>(width)},
        {}};
}

// A field whose high bits end one row and whose low bits start another.
[[nodiscard]] constexpr FieldLayout splitBits(BitRun high, BitRun low)
{
    return {static_cast<std::uint8_t>(high.width + low.width), high, low};
}

// The largest value the field holds.
[[nodiscard]] constexpr std::uint16_t fieldMax(const FieldLayout& layout)
{
    return static_cast<std::uint16_t>((1U << layout.width) - 1U);
}

// ORs the field into the rows. A one-bit field packs any non-zero value as
// 1; a wider one only its low `width` bits, so no value reaches a neighbour.
void packField(const FieldLayout& layout, std::uint16_t value, std::span<std::uint8_t> rows);

// Puts the value in place of the field's bits, leaving every other bit alone.
void replaceField(const FieldLayout& layout, std::uint16_t value, std::span<std::uint8_t> rows);

// The field's bits, shifted down.
[[nodiscard]] std::uint16_t unpackField(const FieldLayout& layout, std::span<const std::uint8_t> rows);

} // namespace pelmora
