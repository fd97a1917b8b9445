// SPDX-License-Identifier: MIT
#include "field_args.h"

#include "chip/channel_plans.h"
#include "chip/chip_fields.h"
#include "name_match.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

namespace pelmora::cli {
namespace {

// Turns command-line words into fields, values and channels, and rows into field values and back.
// parseAssignments matches names against the chip's field table and checks each value's width;
// parseChannel looks in the plan tables by index or, for a lone word, by frequency. Both return a
// Result with either the value or a message to show. decodeFields and encodeFields share the order
// of boardFields, so a value's position is its only link to its field.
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
    // from_chars skips no spaces and takes no sign for an unsigned value, so ' 5', '+5' and '-5'
    // fail; a number too big for unsigned sets error.
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

// A frequency in GHz as a person writes it: 60.48, 60.48GHz or 60.48 GHz, in MHz.
std::optional<int> megahertzOf(std::string_view text)
{
    double gigahertz = 0;
    const char* end = text.data() + text.size();
    // Fixed format takes no exponent: '6e1' stops at the e, and the leftover 'e1' is then refused
    // as a unit.
    const auto [stop, error] = std::from_chars(text.data(), end, gigahertz, std::chars_format::fixed);
    std::string_view unit(stop, static_cast<std::size_t>(end - stop));
    if (unit.starts_with(' '))
        unit.remove_prefix(1);
    const bool gigahertzUnit = unit.size() == 3 && std::tolower(static_cast<unsigned char>(unit[0])) == 'g' &&
                               std::tolower(static_cast<unsigned char>(unit[1])) == 'h' &&
                               std::tolower(static_cast<unsigned char>(unit[2])) == 'z';
    // The range test is written as a negation so that 'nan', which from_chars accepts, fails it
    // too. It also keeps the result below within int.
    if (error != std::errc{} || (!unit.empty() && !gigahertzUnit) || !(gigahertz > 0 && gigahertz < 1000))
        return std::nullopt;
    // Rounds, because a decimal such as 60.48 has no exact binary form and truncation could land 1
    // MHz low.
    return static_cast<int>(std::lround(gigahertz * 1000));
}

// Up to three frequencies of the plans nearest to `megahertz`, nearest first.
std::vector<std::string_view> nearestFrequencies(int megahertz)
{
    // The key is twice the distance, plus 1 for a channel above the asked frequency: 100 MHz below
    // gives 200, 100 above gives 201, so ties go to the lower one. emplace keeps the first entry
    // under a key, so a frequency found in several plans is offered once.
    std::map<int, std::string_view> byDistance;
    for (const ChannelPlan& plan : channelPlans())
        for (const Channel& channel : plan.channels)
            byDistance.emplace(std::abs(channelMegahertz(channel) - megahertz) * 2 +
                                   (channelMegahertz(channel) > megahertz ? 1 : 0),
                               channel.label);
    std::vector<std::string_view> nearest;
    for (auto it = byDistance.begin(); it != byDistance.end() && nearest.size() < 3; ++it)
        nearest.push_back(it->second);
    return nearest;
}

// The channel a plan's list holds at a frequency, the first plan in radio order.
Result<ChannelChoice> channelAt(const std::string& word)
{
    // Checked before the frequency, since a plan word such as 540 also reads as a number of GHz in
    // range.
    if (planIdOfWord(word))
        return {std::nullopt, "'" + word +
                                  "' is a channel plan: give the channel's index in it too, or a "
                                  "frequency alone (pelmora-cli channel lists them)"};
    const std::optional<int> megahertz = megahertzOf(word);
    if (!megahertz)
        return {std::nullopt, "'" + word +
                                  "' is neither a frequency (60.48 or 60.48GHz) nor a plan and an index "
                                  "(pelmora-cli channel lists them)"};
    const std::optional<ChannelHit> hit = findFrequency(*megahertz);
    if (!hit)
        return {std::nullopt, "no channel plan has a channel at " + word +
                                  didYouMean(nearestFrequencies(*megahertz)) +
                                  " (pelmora-cli channel lists them)"};
    return {ChannelChoice{hit->planId, hit->index}, {}};
}

// Letters and digits only, in lower case: "Tx Power" is "txpower".
std::string squeezed(std::string_view text)
{
    std::string result;
    for (const char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// A word that names a panel control rather than a field (txPower, bbAtten):
// which fields that control sets.
std::optional<std::string> controlFields(const std::vector<NamedField>& fields, std::string_view word)
{
    std::vector<const NamedField*> set;
    // Compares squeezed forms, so 'txPower' finds a control labelled 'Tx Power'. A field with no
    // control has a null pointer here and is passed over.
    for (const NamedField& field : fields)
        if (field.meaning.control && squeezed(field.meaning.control) == squeezed(word))
            set.push_back(&field);
    if (set.empty())
        return std::nullopt;
    const std::string first(set.front()->name);
    const std::string last(set.back()->name);
    return "; the panel's " + std::string(set.front()->meaning.control) + " sets " +
           (set.size() == 1   ? first
            : set.size() == 2 ? first + " and " + last
                              : first + " to " + last + " together");
}

} // namespace

const std::vector<NamedField>& boardFields(ChipType chip)
{
    return chipFields(chip);
}

Result<std::vector<FieldAssignment>> parseAssignments(ChipType chip, std::span<const std::string> words)
{
    const std::vector<NamedField>& fields = boardFields(chip);
    // autoBand is not in the chip's table, so it is added here to be matched and suggested like
    // the others.
    std::vector<std::string_view> names{kAutoBandField};
    for (const NamedField& field : fields)
        names.push_back(field.name);
    std::vector<FieldAssignment> assignments;
    for (const std::string& word : words) {
        const std::size_t equals = word.find('=');
        if (equals == std::string::npos)
            return {std::nullopt, "'" + word + "' is not FIELD=VALUE"};
        const std::string_view given = std::string_view(word).substr(0, equals);
        const std::string_view valueText = std::string_view(word).substr(equals + 1);
        const NameMatch match = matchName(given, names);
        if (!match.name)
            return {std::nullopt,
                    "'" + std::string(given) + "' is not a field of the " + std::string(boardWord(chip)) +
                        " chip" + controlFields(fields, given).value_or(didYouMean(match.nearest)) +
                        " (pelmora-cli fields " + std::string(boardWord(chip)) + " lists them)"};
        const std::string name(*match.name);
        const auto field = std::ranges::find(fields, *match.name, &NamedField::name);
        const int width = field == fields.end() ? 1 : field->layout.width; // autoBand: a flag
        // A 5-bit field gives (1 << 5) - 1 = 31. The width must stay below that of unsigned, and
        // at most 16 for the cast below to keep the whole value.
        const unsigned max = (1U << width) - 1U;
        const std::optional<unsigned> value = parseNumber(valueText);
        if (!value)
            return {std::nullopt,
                    "'" + std::string(valueText) + "' is not a number (decimal, or hex after 0x)"};
        if (*value > max)
            return {std::nullopt, std::to_string(*value) + " is too wide for " + name + ": " +
                                      std::to_string(width) + (width == 1 ? " bit" : " bits") + ", 0 to " +
                                      std::to_string(max)};
        // Repeats of a name are kept, in the order given.
        assignments.push_back({name, static_cast<std::uint16_t>(*value)});
    }
    return {assignments, {}};
}

// rows must hold at least kRowCount bytes, as first() requires; bytes past that are ignored.
std::vector<std::uint16_t> decodeFields(ChipType chip, std::span<const std::uint8_t> rows)
{
    std::vector<std::uint16_t> values;
    for (const NamedField& field : boardFields(chip))
        values.push_back(unpackField(field.layout, rows.first(kRowCount)));
    return values;
}

// values must hold one entry per field in boardFields order, as decodeFields returns them; a
// shorter span would be read past its end. Since rows start at zero, decoding and encoding again
// clears bits that belong to no field.
SendImage encodeFields(ChipType chip, std::span<const std::uint16_t> values)
{
    SendImage rows{};
    const std::vector<NamedField>& fields = boardFields(chip);
    for (std::size_t i = 0; i < fields.size(); ++i)
        packField(fields[i].layout, values[i], rows);
    return rows;
}

// Takes one word as a frequency, or two as plan and index. words must not be empty, and a third
// word would be ignored.
Result<ChannelChoice> parseChannel(std::span<const std::string> words)
{
    if (words.size() == 1)
        return channelAt(words[0]);
    const std::string& plan = words[0];
    const std::string& index = words[1];
    const std::optional<PlanId> planId = planIdOfWord(plan);
    if (!planId) {
        std::vector<std::string_view> plans;
        for (const ChannelPlan& known : channelPlans())
            plans.push_back(planWord(known.id));
        return {std::nullopt, "'" + plan +
                                  "' is not a channel plan (wigig, 11aj, 540, 500, or 1280 to 1283)" +
                                  didYouMean(matchName(plan, plans).nearest)};
    }
    const ChannelPlan& table = planTable(*planId);
    const std::optional<unsigned> number = parseNumber(index);
    // Indexes count from 0, so a plan of 4 channels takes 0 to 3; parseNumber lets them be given
    // in hex too.
    if (!number || *number >= table.channels.size())
        return {std::nullopt, "'" + index + "' is not a channel of the " + table.name + " plan (0 to " +
                                  std::to_string(table.channels.size() - 1) + ")"};
    return {ChannelChoice{*planId, static_cast<int>(*number)}, {}};
}

} // namespace pelmora::cli
