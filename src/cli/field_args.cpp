// SPDX-License-Identifier: MIT
#include "field_args.h"

#include "chip/channel_plans.h"
#include "chip/chip_fields.h"

#include <algorithm>
#include <charconv>

namespace pelmora::cli {
namespace {

std::string_view boardWord(ChipType chip)
{
    return chip == eCT_RX ? "rx" : "tx";
}

// Decimal, or hex after 0x; nothing else.
std::optional<unsigned> parseNumber(std::string_view text)
{
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

const std::vector<NamedField>& boardFields(ChipType chip)
{
    return chipFields(chip);
}

emu::Result<std::vector<FieldAssignment>> parseAssignments(ChipType chip, std::span<const std::string> words)
{
    const std::vector<NamedField>& fields = boardFields(chip);
    std::vector<FieldAssignment> assignments;
    for (const std::string& word : words) {
        const std::size_t equals = word.find('=');
        if (equals == std::string::npos)
            return {std::nullopt, "'" + word + "' is not FIELD=VALUE"};
        const std::string name = word.substr(0, equals);
        const std::string_view valueText = std::string_view(word).substr(equals + 1);
        const auto field = std::ranges::find_if(fields, [&](const NamedField& f) { return f.name == name; });
        const bool isAutoBand = name == kAutoBandField;
        if (field == fields.end() && !isAutoBand)
            return {std::nullopt, "'" + name + "' is not a field of the " + std::string(boardWord(chip)) +
                                      " chip (pelmora-cli decode lists them)"};
        const int width = isAutoBand ? 1 : field->layout.width;
        const unsigned max = (1U << width) - 1U;
        const std::optional<unsigned> value = parseNumber(valueText);
        if (!value)
            return {std::nullopt,
                    "'" + std::string(valueText) + "' is not a number (decimal, or hex after 0x)"};
        if (*value > max)
            return {std::nullopt, std::to_string(*value) + " is too wide for " + name + ": " +
                                      std::to_string(width) + (width == 1 ? " bit" : " bits") + ", 0 to " +
                                      std::to_string(max)};
        assignments.push_back({name, static_cast<std::uint16_t>(*value)});
    }
    return {assignments, {}};
}

std::vector<std::uint16_t> decodeFields(ChipType chip, std::span<const std::uint8_t> rows)
{
    std::vector<std::uint16_t> values;
    for (const NamedField& field : boardFields(chip))
        values.push_back(unpackField(field.layout, rows.first(kRowCount)));
    return values;
}

SendImage encodeFields(ChipType chip, std::span<const std::uint16_t> values)
{
    SendImage rows{};
    const std::vector<NamedField>& fields = boardFields(chip);
    for (std::size_t i = 0; i < fields.size(); ++i)
        packField(fields[i].layout, values[i], rows);
    return rows;
}

emu::Result<ChannelChoice> parseChannel(const std::string& plan, const std::string& index)
{
    const std::optional<int> planId = planIdOfWord(plan);
    if (!planId)
        return {std::nullopt,
                "'" + plan + "' is not a channel plan (wigig, 11aj, 540, 500, or 1280 to 1283)"};
    const ChannelPlan& table = planTable(*planId);
    const std::optional<unsigned> number = parseNumber(index);
    if (!number || *number >= table.channels.size())
        return {std::nullopt, "'" + index + "' is not a channel of the " + table.name + " plan (0 to " +
                                  std::to_string(table.channels.size() - 1) + ")"};
    return {ChannelChoice{*planId, static_cast<int>(*number)}, {}};
}

} // namespace pelmora::cli
