// SPDX-License-Identifier: MIT
#include "chip/board_channel.h"

#include "chip/chip_fields.h"

#include <algorithm>

namespace pelmora {
namespace {

// Finds a board's channel and its label from the frequency and band fields in its rows.
// channelName() first looks for the code in the requested plan, then asks channelOf() for a
// detected plan and index, and last falls back to the bare code. At least 15 rows must be passed
// in.
std::uint8_t fieldOf(ChipType chip, std::string_view name, std::span<const std::uint8_t> rows)
{
    const std::vector<NamedField>& fields = chipFields(chip);
    // The name must be one of the chip's fields, since the result is dereferenced directly.
    const auto field = std::ranges::find(fields, name, &NamedField::name);
    return static_cast<std::uint8_t>(unpackField(field->layout, rows.first(kRowCount)));
}

} // namespace

std::optional<ChannelHit> channelOf(ChipType chip, std::span<const std::uint8_t> rows)
{
    return findChannel(chip == eCT_RX ? kRxDetectRule : kTxDetectRule, fieldOf(chip, "synthFreq", rows),
                       fieldOf(chip, "synthBand", rows));
}

std::string channelName(ChipType chip, std::span<const std::uint8_t> rows, PlanId planId)
{
    const std::uint8_t code = fieldOf(chip, "synthFreq", rows);
    for (const Channel& channel : planTable(planId).channels)
        if (channel.code == code)
            return channel.label;
    if (const std::optional<ChannelHit> hit = channelOf(chip, rows))
        return planTable(hit->planId).channels[static_cast<std::size_t>(hit->index)].label;
    return "code " + std::to_string(code);
}

} // namespace pelmora
