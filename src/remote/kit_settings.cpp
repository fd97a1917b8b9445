// SPDX-License-Identifier: MIT
#include "kit_settings.h"

#include "chip/chip_fields.h"
#include "scpi_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pelmora::remote {

// Looks up chip fields by name in any letter case, reads a chip's settings from the kit, and
// converts between channels and frequencies. A failed read passes its error on at once, and
// withChannel edits its own copy, so nothing here writes to the kit. An unknown field name gives
// null.
const NamedField* chipField(ChipType chip, std::string_view name)
{
    const std::vector<NamedField>& fields = chipFields(chip);
    const auto found =
        std::ranges::find_if(fields, [&](const NamedField& f) { return equalsNoCase(f.name, name); });
    return found == fields.end() ? nullptr : &*found;
}

Result<ChipSettings> readSettings(RemoteKit& kit, ChipType chip)
{
    const Result<RowImage> rows = kit.readRows(chip);
    if (!rows.value)
        return {std::nullopt, rows.error};
    const Result<std::uint8_t> flag = kit.readAutoBand(chip);
    if (!flag.value)
        return {std::nullopt, flag.error};
    ChipSettings settings;
    // The readout has one row more than can be written, so only the first kRowCount are taken.
    std::copy_n(rows.value->begin(), kRowCount, settings.rows.begin());
    settings.autoBand = *flag.value;
    return {settings, {}};
}

ChipSettings withChannel(ChipType chip, ChipSettings settings, const Channel& channel)
{
    replaceField(chipField(chip, "synthFreq")->layout, channel.code, settings.rows);
    replaceField(chipField(chip, "synthBand")->layout, channel.band, settings.rows);
    settings.autoBand = 1;
    return settings;
}

double channelHz(const Channel& channel)
{
    // Labels are in GHz, to the MHz; from_chars reads them whatever the locale.
    const std::string_view label = channel.label;
    double ghz = 0;
    (void)std::from_chars(label.data(), label.data() + label.size(), ghz);
    // Rounding to whole MHz removes the binary error of the decimal label: 5.18 gives 5180, then
    // 5180000000.
    return std::round(ghz * 1e3) * 1e6;
}

std::optional<ChannelHit> channelAtHz(double hz)
{
    for (const ChannelPlan& plan : channelPlans())
        for (std::size_t i = 0; i < plan.channels.size(); ++i)
            if (std::abs(channelHz(plan.channels[i]) - hz) < 0.5e6)
                return ChannelHit{plan.id, static_cast<int>(i)};
    return std::nullopt;
}

} // namespace pelmora::remote
