// SPDX-License-Identifier: MIT
#include "journal/journal_entry.h"

#include "base/text_format.h"
#include "chip/register_diff.h"
#include "files/strict_json.h"
#include "journal/journal_time.h"
#include "telemetry/wall_time.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <utility>

namespace pelmora {

namespace {

// Converts journal entries to single lines of JSON and back, and works out which fields differ
// between two register states. entryLine and parseEntryLine share the name tables below, so a word
// written for a source or kind reads back as the same one. Reading is all or nothing: one member
// of the wrong type or range rejects the whole line, while rows and flags may be null or absent to
// mean unknown. changedFields supplies the field list that an entry carries when it is written.
constexpr std::array kSourceNames{
    std::pair{ChangeSource::Panel, std::string_view("panel")},
    std::pair{ChangeSource::Editor, std::string_view("editor")},
    std::pair{ChangeSource::NormalOpConstants, std::string_view("normal-op-constants")},
    std::pair{ChangeSource::Profile, std::string_view("profile")},
    std::pair{ChangeSource::Sync, std::string_view("sync")},
    std::pair{ChangeSource::Cli, std::string_view("pelmora-cli")},
    std::pair{ChangeSource::Remote, std::string_view("remote")},
    std::pair{ChangeSource::Undo, std::string_view("undo")},
    std::pair{ChangeSource::Restore, std::string_view("restore")},
};

// These words, like the source names above, are what stands in the files: rename one and
// parseEntryLine rejects the lines already written with it.
constexpr std::array kKindNames{
    std::pair{ChangeKind::Rows, std::string_view("rows")},
    std::pair{ChangeKind::AutoBand, std::string_view("autoBand")},
    std::pair{ChangeKind::Save, std::string_view("save")},
};

// An entry line is small; deeper nesting is no entry of ours.
constexpr int kMaxDepth = 4;

template <class Table, class Key> std::string_view nameIn(const Table& table, Key key)
{
    // The result of find is used unchecked, so an enumerator passed in must have a row in its
    // table. A new enumerator needs its row added along with it.
    return std::ranges::find(table, key, &Table::value_type::first)->second;
}

template <class Table> auto keyIn(const Table& table, const nlohmann::json& name)
{
    using Key = typename Table::value_type::first_type;
    // The type is tested first because get<std::string> throws on anything else. A null, which is
    // how an absent member arrives, gives nothing.
    if (!name.is_string())
        return std::optional<Key>();
    const auto found = std::ranges::find(table, name.get<std::string>(), &Table::value_type::second);
    return found == table.end() ? std::optional<Key>() : std::optional<Key>(found->first);
}

nlohmann::json rowsJson(const std::optional<SendImage>& rows)
{
    // A default-constructed json is null, which readRows takes back as unknown rows.
    return rows ? nlohmann::json(spacedHex(*rows)) : nlohmann::json();
}

nlohmann::json flagJson(std::optional<std::uint8_t> flag)
{
    return flag ? nlohmann::json(*flag) : nlohmann::json();
}

// Rows as "00 1f ...", 15 bytes, or null; false for anything else.
bool readRows(const nlohmann::json& value, std::optional<SendImage>& rows)
{
    // `rows` is left as the caller had it, which in a fresh entry means unknown.
    if (value.is_null())
        return true;
    if (!value.is_string())
        return false;
    const std::string& text = value.get_ref<const std::string&>();
    // Two digits a byte and one blank between bytes make 15 * 3 - 1 = 44 characters. The exact
    // length also keeps the indexing below in range.
    if (text.size() != kRowCount * 3 - 1)
        return false;
    SendImage image{};
    for (std::size_t i = 0; i < image.size(); ++i) {
        const std::string byte = text.substr(i * 3, 2);
        // std::stoi alone would accept a sign or a leading blank, as in "+5", so both characters
        // must be hex digits. For i = 1 the digits are at 3 and 4 and the blank before them at 2.
        if (!std::isxdigit(static_cast<unsigned char>(byte[0])) ||
            !std::isxdigit(static_cast<unsigned char>(byte[1])) || (i > 0 && text[i * 3 - 1] != ' '))
            return false;
        image[i] = static_cast<std::uint8_t>(std::stoi(byte, nullptr, 16));
    }
    // Assigned only after all bytes have passed, so a bad text leaves `rows` untouched.
    rows = image;
    return true;
}

bool readFlag(const nlohmann::json& value, std::optional<std::uint8_t>& flag)
{
    if (value.is_null())
        return true;
    // Negative numbers and fractions fail the unsigned test. The range is checked at 64 bits
    // before narrowing, so 256 is refused instead of turning into 0.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > 0xFF)
        return false;
    flag = static_cast<std::uint8_t>(value.get<std::uint64_t>());
    return true;
}

bool readField(const nlohmann::json& value, FieldChange& change)
{
    const auto number = [](const nlohmann::json& n) {
        return n.is_number_unsigned() && n.get<std::uint64_t>() <= 0xFFFF;
    };
    // On a const json, operator[] needs a key that exists, so each lookup comes after its
    // contains().
    if (!value.is_object() || !value.contains("field") || !value["field"].is_string() ||
        !value.contains("old") || !number(value["old"]) || !value.contains("new") || !number(value["new"]))
        return false;
    change = {value["field"].get<std::string>(), value["old"].get<std::uint16_t>(),
              value["new"].get<std::uint16_t>()};
    return true;
}

} // namespace

std::string_view sourceName(ChangeSource source)
{
    return nameIn(kSourceNames, source);
}

std::string_view kindName(ChangeKind kind)
{
    return nameIn(kKindNames, kind);
}

std::string entryLine(const JournalEntry& entry)
{
    nlohmann::json fields = nlohmann::json::array();
    for (const FieldChange& change : entry.fields)
        fields.push_back({{"field", change.field}, {"old", change.before}, {"new", change.after}});
    // nlohmann::json sorts its keys, so the line does not keep the order written here; the reader
    // goes by name.
    const nlohmann::json line = {{"time", isoTime(entry.unixMs)},
                                 {"board", entry.chip == eCT_RX ? "rx" : "tx"},
                                 {"serial", entry.serial},
                                 {"source", sourceName(entry.source)},
                                 {"change", kindName(entry.kind)},
                                 {"fields", fields},
                                 {"rowsBefore", rowsJson(entry.rowsBefore)},
                                 {"rowsAfter", rowsJson(entry.rowsAfter)},
                                 {"autoBandBefore", flagJson(entry.autoBandBefore)},
                                 {"autoBandAfter", flagJson(entry.autoBandAfter)}};
    // ASCII only: a serial number may hold any byte.
    return line.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) + '\n';
}

std::optional<JournalEntry> parseEntryLine(std::string_view line)
{
    const Result<files::JsonDocument> parsed = files::parseStrictJson(line, kMaxDepth);
    if (!parsed.value || !parsed.value->value.is_object())
        return std::nullopt;
    const nlohmann::json& value = parsed.value->value;
    // Gives a copy of the member, or null when it is absent, so the checks below treat the two
    // alike.
    const auto member = [&value](const char* key) {
        return value.contains(key) ? value[key] : nlohmann::json();
    };
    JournalEntry entry;
    const nlohmann::json time = member("time");
    const auto unixMs = time.is_string() ? parseIsoTime(time.get<std::string>()) : std::nullopt;
    const auto source = keyIn(kSourceNames, member("source"));
    const auto kind = keyIn(kKindNames, member("change"));
    const nlohmann::json board = member("board");
    // A null fails each of these tests, which makes the members named here required. The rows and
    // flags are left to their own readers, which accept null.
    if (!unixMs || !source || !kind || !member("serial").is_string() || !member("fields").is_array() ||
        (board != "rx" && board != "tx"))
        return std::nullopt;
    entry.unixMs = *unixMs;
    entry.source = *source;
    entry.kind = *kind;
    entry.chip = board == "rx" ? eCT_RX : eCT_TX;
    entry.serial = member("serial").get<std::string>();
    // The change is added empty and then filled in place; on failure the whole entry is dropped,
    // so no half-read change gets out. The range-for keeps the copy from member() alive during the
    // loop.
    for (const nlohmann::json& field : member("fields"))
        if (!readField(field, entry.fields.emplace_back()))
            return std::nullopt;
    if (!readRows(member("rowsBefore"), entry.rowsBefore) ||
        !readRows(member("rowsAfter"), entry.rowsAfter) ||
        !readFlag(member("autoBandBefore"), entry.autoBandBefore) ||
        !readFlag(member("autoBandAfter"), entry.autoBandAfter))
        return std::nullopt;
    return entry;
}

std::vector<FieldChange> changedFields(ChipType chip, const SendImage& rowsBefore,
                                       std::optional<std::uint8_t> autoBandBefore, const SendImage& rowsAfter,
                                       std::optional<std::uint8_t> autoBandAfter)
{
    // If the flag after is unknown, the one before is withheld too, so no flag is compared and the
    // 0 passed below is only a filler. Flags 1 and unknown thus list no flag change, while 1 and 0
    // do.
    const RegisterReference before{"", rowsBefore, autoBandAfter ? autoBandBefore : std::nullopt};
    std::vector<FieldChange> changes;
    for (const FieldDifference& difference :
         registerDiff(chip, rowsAfter, autoBandAfter.value_or(0), before)) {
        std::string name = difference.field;
        // Spare bits carry one shared name whatever their row, so the row is added to tell two
        // such changes apart.
        if (name == kSpareBitsName)
            name += " row " + rowsText(difference);
        // The reference is the state before and the value the state after; swapping them would
        // turn 0 -> 3 into 3 -> 0.
        changes.push_back({std::move(name), difference.reference, difference.value});
    }
    return changes;
}

} // namespace pelmora
