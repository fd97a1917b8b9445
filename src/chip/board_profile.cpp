// SPDX-License-Identifier: MIT
#include "chip/board_profile.h"

#include "chip/chip_fields.h"
#include "link/text_format.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace pelmora {
namespace {

using nlohmann::json;
// Written in declaration order, so a file reads as the field map does.
using ordered_json = nlohmann::ordered_json;

constexpr std::string_view kFormatName = "pelmora-profile";
constexpr std::string_view kKitWord = "kit";

std::string boardWord(ChipType chip)
{
    return chip == eCT_RX ? "rx" : "tx";
}

// What a board word names, for the message when it is not the one expected.
std::string boardWordMeaning(const std::string& word)
{
    if (word == "rx")
        return "the receiver";
    if (word == "tx")
        return "the transmitter";
    return "the whole kit";
}

ordered_json boardObject(const BoardProfile& profile)
{
    ordered_json fields = ordered_json::object();
    for (const NamedField& field : chipFields(profile.chip))
        fields[std::string(field.name)] = unpackField(field.layout, profile.rows);
    return {{"board", boardWord(profile.chip)},
            {"serial", profile.serial},
            {"fields", fields},
            {"rows", spacedHex(profile.rows)},
            {"autoBand", profile.autoBand}};
}

ordered_json header(std::string_view board)
{
    return {{"format", kFormatName}, {"version", kProfileFormatVersion}, {"board", board}};
}

// Rows 0 .. 14 as spacedHex writes them: two hex digits each, one space between.
std::optional<SendImage> parseRows(const json& value)
{
    if (!value.is_string())
        return std::nullopt;
    std::istringstream words(value.get<std::string>());
    SendImage rows{};
    std::size_t count = 0;
    for (std::string word; words >> word; ++count) {
        if (count == rows.size() || word.size() != 2)
            return std::nullopt;
        std::size_t used = 0;
        try {
            rows[count] = static_cast<std::uint8_t>(std::stoul(word, &used, 16));
        } catch (const std::logic_error&) {
            return std::nullopt;
        }
        if (used != 2)
            return std::nullopt;
    }
    if (count != rows.size())
        return std::nullopt;
    return rows;
}

std::string rowsOf(const FieldLayout& layout)
{
    std::string rows = "row " + std::to_string(layout.high.row);
    if (layout.low.width != 0)
        rows = "rows " + std::to_string(layout.high.row) + " and " + std::to_string(layout.low.row);
    return rows;
}

// Every field present, known, in range and as the rows hold it.
std::string checkFields(const json& fields, ChipType chip, const SendImage& rows)
{
    if (!fields.is_object())
        return "\"fields\" must list every field by name with its value";
    const std::vector<NamedField>& known = chipFields(chip);
    for (const auto& item : fields.items()) {
        const std::string& name = item.key();
        const bool isKnown = std::ranges::any_of(known, [&](const NamedField& f) { return f.name == name; });
        if (!isKnown)
            return "\"" + name + "\" is not a field of the " + std::string(chipName(chip)) + " chip";
    }
    for (const NamedField& field : known) {
        const std::string name(field.name);
        if (!fields.contains(name))
            return "field " + name + " is missing";
        const json& value = fields.at(name);
        if (!value.is_number_integer())
            return "field " + name + ": " + value.dump() + " is not a whole number";
        const std::uint16_t max = fieldMax(field.layout);
        if (!value.is_number_unsigned() || value.get<std::uint64_t>() > max)
            return "field " + name + " = " + value.dump() + " is out of range (0 to " + std::to_string(max) +
                   ")";
        const std::uint16_t held = unpackField(field.layout, rows);
        if (value.get<std::uint64_t>() != held)
            return "field " + name + " = " + value.dump() + " disagrees with the rows, which hold " +
                   std::to_string(held) + " (" + rowsOf(field.layout) + ")";
    }
    return {};
}

ProfileOutcome<BoardProfile> parseBoardObject(const json& object, ChipType chip)
{
    const std::string expected = boardWord(chip);
    if (!object.is_object())
        return {std::nullopt, "the " + std::string(chipName(chip)) + "'s settings are missing"};
    const json board = object.value("board", json());
    if (!board.is_string())
        return {std::nullopt, "the profile names no board type (\"board\": rx, tx or kit)"};
    const std::string word = board.get<std::string>();
    if (word != "rx" && word != "tx" && word != kKitWord)
        return {std::nullopt, "unknown board type \"" + word + "\" (rx, tx or kit)"};
    if (word != expected)
        return {std::nullopt,
                "the profile is for " + boardWordMeaning(word) + ", not for " + boardWordMeaning(expected)};
    BoardProfile profile{chip, {}, {}, 1};
    const json serial = object.value("serial", json());
    if (!serial.is_string())
        return {std::nullopt, "\"serial\" must be the serial number as text"};
    profile.serial = serial.get<std::string>();
    const std::optional<SendImage> rows = parseRows(object.value("rows", json()));
    if (!rows)
        return {std::nullopt, "\"rows\" must be rows 0 to 14 as 15 hex bytes (\"00 1f ...\")"};
    profile.rows = *rows;
    const json autoBand = object.value("autoBand", json());
    if (!autoBand.is_number_unsigned() || autoBand.get<std::uint64_t>() > 1)
        return {std::nullopt, "autoBand = " + autoBand.dump() + " is out of range (0 or 1)"};
    profile.autoBand = autoBand.get<std::uint8_t>();
    if (std::string problem = checkFields(object.value("fields", json()), chip, profile.rows);
        !problem.empty())
        return {std::nullopt, problem};
    return {profile, {}};
}

// The document, its format and its version; the board is checked by the caller.
ProfileOutcome<json> parseDocument(std::string_view text)
{
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded())
        return {std::nullopt, "not a Pelmora profile: the file is not JSON"};
    if (!document.is_object() || document.value("format", json()) != kFormatName)
        return {std::nullopt, "not a Pelmora profile: it has no \"format\": \"pelmora-profile\""};
    const json version = document.value("version", json());
    if (version != kProfileFormatVersion)
        return {std::nullopt, "unknown profile format version " + version.dump() +
                                  " (this program reads version " + std::to_string(kProfileFormatVersion) +
                                  ")"};
    return {std::move(document), {}};
}

} // namespace

std::string boardProfileText(const BoardProfile& profile)
{
    ordered_json document = header(boardWord(profile.chip));
    document.update(boardObject(profile));
    return document.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

std::string kitProfileText(const KitProfile& profile)
{
    ordered_json document = header(kKitWord);
    document["rx"] = boardObject(profile.rx);
    document["tx"] = boardObject(profile.tx);
    return document.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

ProfileOutcome<BoardProfile> parseBoardProfile(std::string_view text, ChipType chip)
{
    ProfileOutcome<json> document = parseDocument(text);
    if (!document.profile)
        return {std::nullopt, document.problem};
    return parseBoardObject(*document.profile, chip);
}

ProfileOutcome<KitProfile> parseKitProfile(std::string_view text)
{
    ProfileOutcome<json> document = parseDocument(text);
    if (!document.profile)
        return {std::nullopt, document.problem};
    const json& kit = *document.profile;
    const json board = kit.value("board", json());
    if (board != kKitWord) {
        const std::string word = board.is_string() ? board.get<std::string>() : board.dump();
        if (word != "rx" && word != "tx")
            return {std::nullopt, "unknown board type " + board.dump() + " (rx, tx or kit)"};
        return {std::nullopt, "the profile is for " + boardWordMeaning(word) + ", not for the whole kit"};
    }
    KitProfile profile;
    for (BoardProfile* slot : {&profile.rx, &profile.tx}) {
        const std::string word = boardWord(slot->chip);
        ProfileOutcome<BoardProfile> one = parseBoardObject(kit.value(word, json()), slot->chip);
        if (!one.profile)
            return {std::nullopt, word + ": " + one.problem};
        *slot = *one.profile;
    }
    return {profile, {}};
}

ProfileOutcome<std::string> readProfileFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {std::nullopt, "cannot read " + file.string()};
    std::ostringstream text;
    text << in.rdbuf();
    return {text.str(), {}};
}

std::string writeProfileFile(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return "cannot write " + file.string();
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return "cannot write " + file.string() + ": " + error.message();
    }
    return {};
}

} // namespace pelmora
