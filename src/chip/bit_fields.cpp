// SPDX-License-Identifier: MIT
#include "bit_fields.h"

namespace pelmora {
namespace {

// Moves a field between a plain number and its one or two runs of bits in the chip's rows. Packing
// takes the low run first and peels bits off the value; unpacking takes the high run first and
// shifts bits in, so one undoes the other. The rows passed in must reach every row the layout
// names.
constexpr unsigned runMask(const BitRun& run)
{
    return (1U << run.width) - 1U;
}

// A run with msb 5 and width 3 covers bits 5 to 3, so its shift is 3.
constexpr unsigned runShift(const BitRun& run)
{
    return static_cast<unsigned>(run.msb + 1 - run.width);
}

} // namespace

void packField(const FieldLayout& layout, std::uint16_t value, std::span<std::uint8_t> rows)
{
    unsigned v = layout.width == 1 ? (value != 0 ? 1U : 0U) : (value & fieldMax(layout));
    // The low run takes the value's low bits; what is left goes to the high run.
    for (const BitRun* run : {&layout.low, &layout.high}) {
        if (run->width == 0)
            continue;
        rows[run->row] = static_cast<std::uint8_t>(rows[run->row] | ((v & runMask(*run)) << runShift(*run)));
        v >>= run->width;
    }
}

void replaceField(const FieldLayout& layout, std::uint16_t value, std::span<std::uint8_t> rows)
{
    // packField() only sets bits, so the old ones have to be cleared first.
    for (const BitRun* run : {&layout.low, &layout.high})
        if (run->width != 0)
            rows[run->row] = static_cast<std::uint8_t>(rows[run->row] & ~(runMask(*run) << runShift(*run)));
    packField(layout, value, rows);
}

std::uint16_t unpackField(const FieldLayout& layout, std::span<const std::uint8_t> rows)
{
    unsigned v = 0;
    for (const BitRun* run : {&layout.high, &layout.low}) {
        if (run->width == 0)
            continue;
        v = (v << run->width) | ((rows[run->row] >> runShift(*run)) & runMask(*run));
    }
    return static_cast<std::uint16_t>(v);
}

} // namespace pelmora
