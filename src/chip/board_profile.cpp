// SPDX-License-Identifier: MIT
#include "chip/board_profile.h"

#include "base/text_format.h"
#include "chip/chip_fields.h"

#include "files/atomic_write.h"
#include "files/bounded_read.h"
#include "files/strict_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

namespace pelmora {
namespace {

using files::JsonDocument;
using nlohmann::json;
// Written in declaration order, so a file reads as the field map does.
using ordered_json = nlohmann::ordered_json;

// Turns board and kit settings into JSON text and back, and moves that text to and from files.
// Each board is written twice, as named fields and as raw rows; reading takes the settings from
// the rows and uses the fields to check them. A parse goes through parseDocument() for syntax,
// format and version, then through parseBoardObject() once per board. The first problem found ends
// it and comes back as the error of a Result.
constexpr std::string_view kFormatName = "pelmora-profile";
constexpr std::string_view kKitWord = "kit";
// A kit's profile is a few kilobytes, nested three deep.
constexpr std::size_t kMaxProfileBytes = 1024 * 1024;
constexpr int kMaxProfileNesting = 16;

// The word is also the key of a board's object in a kit, so it must match the keys that
// kitProfileText() writes.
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
    // The values are taken from the rows rather than stored apart, so the two forms agree in what
    // is written and pass the comparison in checkFields().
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
        // Tested before the store below, so a sixteenth word cannot write past the array.
        if (count == rows.size() || word.size() != 2)
            return std::nullopt;
        // stoul stops at the first character it cannot use and reports how many it took: "1g"
        // gives 1 with used at 1 and is refused below, while "zz" throws.
        std::size_t used = 0;
        try {
            rows[count] = static_cast<std::uint8_t>(std::stoul(word, &used, 16));
        } catch (const std::logic_error&) {
            // Both exceptions stoul throws, for no digits and for overflow, derive from
            // logic_error, so bad text becomes a refusal and does not escape the parser.
            return std::nullopt;
        }
        if (used != 2)
            return std::nullopt;
    }
    // Too few words end here, as does an empty string.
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

// What is wrong with a value that must be a whole number from 0 to `max`,
// quoting it as the file wrote it; empty when it is one. `range` is "0 to 15".
std::string wholeNumberProblem(const std::string& name, const JsonDocument& document, const std::string& at,
                               std::uint64_t max, const std::string& range)
{
    const json::json_pointer pointer(at);
    if (!document.value.contains(pointer))
        return name + " is missing (" + range + ")";
    const json& value = document.value.at(pointer);
    const std::string written = document.writtenAs(at);
    if (!value.is_number())
        return name + ": " + written + " is not a whole number";
    // A float is never accepted; the tests only choose the message. With a maximum of 15, 1e3 is
    // too large, 2.5 has a fraction, and -2.5 falls through to the range message below.
    if (value.is_number_float()) {
        if (value.get<double>() > static_cast<double>(max))
            return name + " = " + written + " is too large (" + range + ")";
        if (value.get<double>() >= 0)
            return name + " = " + written + " is a number with a fraction, not a whole number (" + range +
                   ")";
    }
    // The JSON library keeps non-negative integers as unsigned when it parses, so an integer of
    // another kind is negative here.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > max)
        return name + " = " + written + " is out of range (" + range + ")";
    return {};
}

// Every field present, known, in range and as the rows hold it.
std::string checkFields(const JsonDocument& document, const std::string& at, ChipType chip,
                        const SendImage& rows)
{
    const json::json_pointer pointer(at);
    if (!document.value.contains(pointer) || !document.value.at(pointer).is_object())
        return "\"fields\" must list every field by name with its value";
    const json& fields = document.value.at(pointer);
    const std::vector<NamedField>& known = chipFields(chip);
    // Unknown names are looked for before missing ones, so a misspelt field is reported under the
    // name in the file and not as the absence of the right one.
    for (const auto& item : fields.items()) {
        const std::string& name = item.key();
        const bool isKnown = std::ranges::any_of(known, [&](const NamedField& f) { return f.name == name; });
        if (!isKnown)
            return "\"" + name + "\" is not a field of the " + std::string(chipName(chip)) + " chip";
    }
    for (const NamedField& field : known) {
        const std::string name(field.name);
        const std::uint16_t max = fieldMax(field.layout);
        if (std::string problem = wholeNumberProblem("field " + name, document, at + "/" + name, max,
                                                     "0 to " + std::to_string(max));
            !problem.empty())
            return problem;
        // The check above has passed, so the key exists and holds an unsigned number; at() and
        // get() cannot throw.
        const std::uint64_t value = fields.at(name).get<std::uint64_t>();
        const std::uint16_t held = unpackField(field.layout, rows);
        // Someone who edits a field by hand must edit its row too: a field changed to 6 while the
        // rows still hold 5 is refused, not silently ignored.
        if (value != held)
            return "field " + name + " = " + std::to_string(value) + " disagrees with the rows, which hold " +
                   std::to_string(held) + " (" + rowsOf(field.layout) + ")";
    }
    return {};
}

// The board's settings at `at` in the document ("" for a board's profile, "/rx" in a kit's).
Result<BoardProfile> parseBoardObject(const JsonDocument& document, const std::string& at, ChipType chip)
{
    const std::string expected = boardWord(chip);
    const json::json_pointer pointer(at);
    if (!document.value.contains(pointer) || !document.value.at(pointer).is_object())
        return {std::nullopt, "the " + std::string(chipName(chip)) + "'s settings are missing"};
    const json& object = document.value.at(pointer);
    // value() throws on anything but an object, which is why that is tested first. An absent key
    // gives null here, so a missing word and one that is not text get the same message.
    const json board = object.value("board", json());
    if (!board.is_string())
        return {std::nullopt, "the profile names no board type (\"board\": rx, tx or kit)"};
    const std::string word = board.get<std::string>();
    // Has to come before the comparison with the expected word, because boardWordMeaning() calls
    // every word except rx and tx the whole kit.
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
    if (std::string problem = wholeNumberProblem("autoBand", document, at + "/autoBand", 1, "0 or 1");
        !problem.empty())
        return {std::nullopt, problem};
    // Known to be present and 0 or 1 by now, so narrowing to a byte loses nothing.
    profile.autoBand = object.at("autoBand").get<std::uint8_t>();
    // Needs the parsed rows, since each field is compared with the bits they hold.
    if (std::string problem = checkFields(document, at + "/fields", chip, profile.rows); !problem.empty())
        return {std::nullopt, problem};
    return {profile, {}};
}

// The document, its format and its version; the board is checked by the caller.
Result<JsonDocument> parseDocument(std::string_view text)
{
    Result<files::JsonDocument> parsed = files::parseStrictJson(text, kMaxProfileNesting);
    if (!parsed.value)
        return {std::nullopt, "not a Pelmora profile: " + parsed.error};
    const json& document = parsed.value->value;
    // The object test must stay first: value() would throw on a document that is an array or a
    // plain number.
    if (!document.is_object() || document.value("format", json()) != kFormatName)
        return {std::nullopt, "not a Pelmora profile: it has no \"format\": \"pelmora-profile\""};
    const json version = document.value("version", json());
    // An absent version is null, which does not equal the number, so it is refused here too.
    if (version != kProfileFormatVersion)
        return {std::nullopt, "unknown profile format version " + parsed.value->writtenAs("/version") +
                                  " (this program reads version " + std::to_string(kProfileFormatVersion) +
                                  ")"};
    return {std::move(*parsed.value), {}};
}

} // namespace

std::string boardProfileText(const BoardProfile& profile)
{
    ordered_json document = header(boardWord(profile.chip));
    // The header is laid down first so that format and version lead the file. update() then sets
    // the same board word again in place and appends the rest.
    document.update(boardObject(profile));
    // A serial number may hold bytes that are not valid UTF-8. The replace handler writes a
    // substitute character for them, where the default handler would make dump() throw.
    return document.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

std::string kitProfileText(const KitProfile& profile)
{
    ordered_json document = header(kKitWord);
    document["rx"] = boardObject(profile.rx);
    document["tx"] = boardObject(profile.tx);
    return document.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

// The chip is the one the caller expects; a profile for the other board or for a kit is refused.
Result<BoardProfile> parseBoardProfile(std::string_view text, ChipType chip)
{
    Result<JsonDocument> document = parseDocument(text);
    if (!document.value)
        return {std::nullopt, document.error};
    return parseBoardObject(*document.value, "", chip);
}

Result<KitProfile> parseKitProfile(std::string_view text)
{
    Result<JsonDocument> document = parseDocument(text);
    if (!document.value)
        return {std::nullopt, document.error};
    const json& kit = document.value->value;
    const json board = kit.value("board", json());
    if (board != kKitWord) {
        // A board entry that is not text is turned into its JSON form, so an absent one appears as
        // null in the message.
        const std::string word = board.is_string() ? board.get<std::string>() : board.dump();
        if (word != "rx" && word != "tx")
            return {std::nullopt, "unknown board type " + board.dump() + " (rx, tx or kit)"};
        return {std::nullopt, "the profile is for " + boardWordMeaning(word) + ", not for the whole kit"};
    }
    KitProfile profile;
    // Each slot must already carry its chip when the profile is created: it picks the key to read
    // and the fields to check against.
    for (BoardProfile* slot : {&profile.rx, &profile.tx}) {
        const std::string word = boardWord(slot->chip);
        Result<BoardProfile> one = parseBoardObject(*document.value, "/" + word, slot->chip);
        // The prefix tells the user which half of the kit is wrong, since both halves can fail
        // with the same text.
        if (!one.value)
            return {std::nullopt, word + ": " + one.error};
        *slot = *one.value;
    }
    // Reached only when both boards have parsed, so a caller never gets half a kit.
    return {profile, {}};
}

// Returns the text as read; whether it is a profile is decided only when a parse function gets it.
Result<std::string> readProfileFile(const std::filesystem::path& file)
{
    files::FileText text = files::readRegularFile(file, kMaxProfileBytes);
    if (!text.text)
        return {std::nullopt, "cannot read " + file.string() + ": " + text.problem};
    return {std::move(*text.text), {}};
}

Result<Done> writeProfileFile(const std::filesystem::path& file, const std::string& text)
{
    // The helper returns a problem on failure and nothing on success, the reverse of Result, so
    // the test is turned round here.
    if (const std::optional<std::string> problem = files::writeFileAtomically(file, text))
        return {std::nullopt, "cannot write " + file.string() + ": " + *problem};
    return {Done{}, {}};
}

} // namespace pelmora
