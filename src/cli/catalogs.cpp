// SPDX-License-Identifier: MIT
#include "catalogs.h"

#include "chip/channel_plans.h"
#include "chip/chip_fields.h"
#include "field_args.h"
#include "link/controller_session.h"

#include <algorithm>

namespace pelmora::cli {
namespace {

// Turns the field and plan tables into two forms of the same listing, text lines for people and
// JSON for scripts. listFields decides whether a board's values can be shown, and fieldsOutput
// then walks the field table once, building a FieldLine and a JSON object for each field. The
// column layout waits until the walk is done, because the widths depend on every line.
// listChannels works from the plan tables alone and reads no board. The two names below pick out
// the fields that get a channel lookup instead of a list lookup.
constexpr std::string_view kSynthFreq = "synthFreq";
constexpr std::string_view kSynthBand = "synthBand";

// Bits are counted from the top: msb 7 with width 4 ends at bit 7 - 4 + 1 = 4. A single bit gets
// the singular wording and no range.
std::string runText(const BitRun& run)
{
    const std::string row = "row " + std::to_string(run.row);
    if (run.width == 1)
        return row + " bit " + std::to_string(run.msb);
    return row + " bits " + std::to_string(run.msb) + ".." + std::to_string(run.msb - run.width + 1);
}

// "row 5 bits 7..4", or both runs of a split field.
std::string placeText(const FieldLayout& layout)
{
    // A low run of width 0 means the field is not split; otherwise the high run is printed first.
    return layout.low.width == 0 ? runText(layout.high) : runText(layout.high) + ", " + runText(layout.low);
}

// The field that holds the other codes of the same list (BB Atten's two stages).
const NamedField* partnerOf(const std::vector<NamedField>& fields, const NamedField& field)
{
    // Two fields are partners when they share a list and exactly one of them carries the second
    // code. The result points into the given vector, and is null when the list belongs to one
    // field alone.
    for (const NamedField& other : fields)
        if (&other != &field && other.meaning.list == field.meaning.list &&
            other.meaning.secondCode != field.meaning.secondCode)
            return &other;
    return nullptr;
}

// The entries' codes, as set takes them, and what each means: "0=0.0 dB", or "2+0=6 dB" for two fields.
std::string entriesText(ListTable list, bool pair)
{
    std::string text;
    for (const ListEntry& entry : list)
        text += (text.empty() ? "" : ", ") + std::to_string(entry.code) +
                (pair ? "+" + std::to_string(entry.secondCode) : "") + "=" + entry.label;
    return text;
}

// One row of the text table, kept as separate cells until the widths are known.
struct FieldLine {
    std::string name;
    std::string value;
    std::string range;
    std::string place;
    std::string meaning;
};

// Columns as wide as their widest entry; no value column without values.
std::vector<std::string> aligned(const std::vector<FieldLine>& lines, bool withValues)
{
    // The headings go in as an ordinary row, so a column is never narrower than its heading.
    std::vector<FieldLine> all{{"field", "value", "range", "rows", "meaning"}};
    all.insert(all.end(), lines.begin(), lines.end());
    std::size_t name = 0, value = 0, range = 0, place = 0;
    for (const FieldLine& line : all) {
        name = std::max(name, line.name.size());
        value = std::max(value, line.value.size());
        range = std::max(range, line.range.size());
        place = std::max(place, line.place.size());
    }
    // The subtraction is unsigned, so width must be at least the text's size; the maxima taken
    // above ensure that. The extra 2 is the gap between columns.
    const auto padded = [](const std::string& text, std::size_t width) {
        return text + std::string(width - text.size() + 2, ' ');
    };
    std::vector<std::string> text;
    for (const FieldLine& line : all) {
        // Without a meaning, the place is the last cell and stays unpadded, so the row has no
        // trailing blanks.
        std::string row = padded(line.name, name) + (withValues ? padded(line.value, value) : "") +
                          padded(line.range, range) +
                          (line.meaning.empty() ? line.place : padded(line.place, place) + line.meaning);
        text.push_back(row);
    }
    return text;
}

} // namespace

CommandOutput fieldsOutput(ChipType chip, const std::optional<RowImage>& rows)
{
    const std::vector<NamedField>& fields = boardFields(chip);
    std::vector<std::uint16_t> values;
    if (rows)
        values = decodeFields(chip, *rows);
    // Positions in values match positions in fields, so a name's index in one serves for the
    // other. Call this only when rows were given, as values is empty otherwise, and only with a
    // name the board has.
    const auto valueOf = [&](std::string_view name) {
        return values[static_cast<std::size_t>(std::ranges::find(fields, name, &NamedField::name) -
                                               fields.begin())];
    };
    CommandOutput output;
    output.json["fields"] = nlohmann::json::array();
    std::vector<FieldLine> lines;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const NamedField& field = fields[i];
        const FieldMeaning& meaning = field.meaning;
        nlohmann::json json{{"name", field.name},
                            {"bits", field.layout.width},
                            {"min", 0},
                            {"max", fieldMax(field.layout)},
                            {"rows", placeText(field.layout)}};
        FieldLine line{std::string(field.name), "", "0 to " + std::to_string(fieldMax(field.layout)),
                       placeText(field.layout), ""};
        const NamedField* partner = meaning.list ? partnerOf(fields, field) : nullptr;
        if (meaning.control) {
            json["control"] = meaning.control;
            line.meaning = meaning.control;
        }
        if (meaning.list) {
            // The first code's field is named first on both partners' lines, matching the order of
            // the codes in the entries.
            const std::string first(meaning.secondCode ? partner->name : field.name);
            const std::string second(meaning.secondCode ? field.name : partner ? partner->name : "");
            line.meaning += partner ? " (" + first + "+" + second + "): " : ": ";
            line.meaning += entriesText(*meaning.list, partner != nullptr);
            json["entries"] = nlohmann::json::array();
            for (const ListEntry& entry : *meaning.list)
                json["entries"].push_back(
                    partner
                        ? nlohmann::json{{"codes", {entry.code, entry.secondCode}}, {"label", entry.label}}
                        : nlohmann::json{{"code", entry.code}, {"label", entry.label}});
        } else if (field.name == kSynthFreq)
            line.meaning += ": a channel's code (pelmora-cli channel lists the channels)";
        if (rows) {
            const std::uint16_t value = values[i];
            std::optional<std::string> shown;
            if (meaning.list) {
                // Both partners look up the same pair, whichever line is being built. With a first
                // code of 2 and a second of 0, the first field's line takes 2 from itself and 0
                // from its partner, the second field's line the reverse, and both show the entry
                // for 2+0. A list without a partner is searched by its one code.
                const std::uint16_t code = meaning.secondCode ? valueOf(partner->name) : value;
                const std::optional<std::uint16_t> second =
                    partner ? std::optional(meaning.secondCode ? value : valueOf(partner->name))
                            : std::nullopt;
                const std::optional<int> entry =
                    findEntry(*meaning.list, static_cast<std::uint8_t>(code),
                              second ? std::optional(static_cast<std::uint8_t>(*second)) : std::nullopt);
                shown = entry ? (*meaning.list)[static_cast<std::size_t>(*entry)].label : "not in the list";
            } else if (field.name == kSynthFreq) {
                // The channel lookup needs the band as well as the frequency code, and the rule
                // for this chip. Codes that match no channel leave shown empty, so the bare number
                // is printed and the JSON has no "shown" key.
                const DetectRule& rule = chip == eCT_RX ? kRxDetectRule : kTxDetectRule;
                if (const auto hit = findChannel(rule, static_cast<std::uint8_t>(value),
                                                 static_cast<std::uint8_t>(valueOf(kSynthBand))))
                    shown = planTable(hit->planId).channels[static_cast<std::size_t>(hit->index)].label;
            }
            line.value = std::to_string(value) + (shown ? " (" + *shown + ")" : "");
            json["value"] = value;
            if (shown)
                json["shown"] = *shown;
        }
        lines.push_back(std::move(line));
        output.json["fields"].push_back(std::move(json));
    }
    output.lines = aligned(lines, rows.has_value());
    return output;
}

CommandOutput listFields(CommandRun& run)
{
    // An absent board is no failure here: its fields are listed without values. A board that is
    // present but cannot be read gives an empty output instead, so a failed read is not mistaken
    // for an absent board.
    const ChipType chip = run.args.chip;
    if (!run.session.present(chip))
        return fieldsOutput(chip, std::nullopt);
    const std::optional<RowImage> rows = run.session.ReadRows(chip);
    return rows ? fieldsOutput(chip, rows) : CommandOutput{};
}

CommandOutput listChannels(const CommandArgs&)
{
    CommandOutput output;
    output.json["plans"] = nlohmann::json::array();
    for (const ChannelPlan& plan : channelPlans()) {
        output.lines.push_back(std::string(planWord(plan.id)) + "  " + plan.name);
        nlohmann::json channels = nlohmann::json::array();
        for (std::size_t i = 0; i < plan.channels.size(); ++i) {
            const Channel& channel = plan.channels[i];
            // One more blank before a single digit keeps 9 and 10 right-aligned.
            output.lines.push_back((i < 10 ? "   " : "  ") + std::to_string(i) + "  " + channel.label);
            channels.push_back({{"index", i},
                                {"frequency", channel.label},
                                {"synthFreq", channel.code},
                                {"synthBand", channel.band}});
        }
        output.json["plans"].push_back({{"plan", planWord(plan.id)},
                                        {"id", planNumber(plan.id)},
                                        {"name", plan.name},
                                        {"channels", channels}});
    }
    return output;
}

} // namespace pelmora::cli
