// SPDX-License-Identifier: MIT
#include "emu/board_state_json.h"

#include "files/strict_json.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <sstream>

namespace pelmora::emu {

namespace {

using nlohmann::json;

// A state file is one object holding arrays of numbers.
constexpr int kMaxStateNesting = 8;

// Writes two upper-case digits per byte with single spaces between, so 0x03 and 0xA0 become "03
// A0"; bytesFromHex reads this form back.
template <std::size_t N> std::string bytesToHex(const std::array<std::uint8_t, N>& bytes)
{
    std::string text;
    for (const std::uint8_t row : bytes) {
        // Room for the longest piece: a space, two digits and the terminating null.
        char byte[4];
        std::snprintf(byte, sizeof byte, text.empty() ? "%02X" : " %02X", row);
        text += byte;
    }
    return text;
}

// Exactly N bytes of two hex digits each.
template <std::size_t N> std::optional<std::array<std::uint8_t, N>> bytesFromHex(const json& value)
{
    if (!value.is_string())
        return std::nullopt;
    std::istringstream in(value.get<std::string>());
    std::array<std::uint8_t, N> rows{};
    for (auto& row : rows) {
        std::string token;
        // Extraction skips white space of any length, so uneven spacing in a hand-edited file does
        // no harm, while "3" and "003" fail on their length. Checking both digits first keeps
        // std::stoul from throwing on bad text or taking a sign, as in "+3".
        if (!(in >> token) || token.size() != 2 || !std::isxdigit(static_cast<unsigned char>(token[0])) ||
            !std::isxdigit(static_cast<unsigned char>(token[1])))
            return std::nullopt;
        row = static_cast<std::uint8_t>(std::stoul(token, nullptr, 16));
    }
    // Only white space may follow the last byte; a text with too many bytes is refused, not cut.
    std::string extra;
    if (in >> extra)
        return std::nullopt;
    return rows;
}

// Twelve counts from 0 to kMaxVideoSkew.
std::optional<VideoSkews> skewsFromJson(const json& value)
{
    if (!value.is_array() || value.size() != kVideoSkewCount)
        return std::nullopt;
    VideoSkews skews{};
    for (std::size_t i = 0; i < kVideoSkewCount; ++i) {
        // A negative number or a fraction such as 60.0 is not an unsigned number here. The range
        // is checked on the 64-bit value, before the cast could wrap a large one into range.
        if (!value[i].is_number_unsigned() || value[i].get<std::uint64_t>() > kMaxVideoSkew)
            return std::nullopt;
        skews[i] = static_cast<std::uint16_t>(value[i].get<std::uint64_t>());
    }
    return skews;
}

} // namespace

std::string boardStateToJson(const BoardState& state)
{
    json document = {
        {"rows", bytesToHex(state.rows)},           {"autoBand", state.autoBand},
        {"savedRows", bytesToHex(state.savedRows)}, {"savedAutoBand", state.savedAutoBand},
        {"resetCount", state.resetCount},
    };
    // An absent part is left out, not written as null: boardStateFromJson takes a field that is
    // present as given and would refuse the whole file over a null.
    if (state.serial)
        document["serial"] = bytesToHex(*state.serial);
    if (state.video) {
        document["videoSkews"] = state.video->live;
        document["savedVideoSkews"] = state.video->saved;
    }
    return document.dump(2) + "\n";
}

// Checks the fields group by group and stops at the first bad one, so the caller gets either a
// complete state or an error, never a partly filled state.
Result<BoardState> boardStateFromJson(std::string_view text)
{
    const Result<files::JsonDocument> parsed = files::parseStrictJson(text, kMaxStateNesting);
    if (!parsed.value)
        return {std::nullopt, parsed.error};
    const json& document = parsed.value->value;
    if (!document.is_object())
        return {std::nullopt, "not a JSON object"};

    // An absent field reads as null, which fails every type check below, so missing and mistyped
    // fields share one message. value() throws on anything but an object, hence the check before
    // it.
    const auto field = [&](const char* name) { return document.value(name, json()); };
    const auto rows = bytesFromHex<wire::kWritableRows>(field("rows"));
    const auto savedRows = bytesFromHex<wire::kWritableRows>(field("savedRows"));
    if (!rows || !savedRows)
        return {std::nullopt, "\"rows\" and \"savedRows\" must each be 15 hex bytes"};
    if (!field("autoBand").is_boolean() || !field("savedAutoBand").is_boolean())
        return {std::nullopt, "\"autoBand\" and \"savedAutoBand\" must be true or false"};
    const json count = field("resetCount");
    // The count is narrowed to eight bits at the end; without this bound 256 would load as 0.
    if (!count.is_number_unsigned() || count.get<std::uint64_t>() > 255)
        return {std::nullopt, "\"resetCount\" must be a number from 0 to 255"};

    // Files written before the skews were kept have neither field.
    std::optional<VideoSkewState> video;
    // One list alone is enough to demand both: the absent one reads as null and the file is
    // refused.
    if (document.contains("videoSkews") || document.contains("savedVideoSkews")) {
        const auto live = skewsFromJson(field("videoSkews"));
        const auto saved = skewsFromJson(field("savedVideoSkews"));
        if (!live || !saved)
            return {std::nullopt,
                    "\"videoSkews\" and \"savedVideoSkews\" must each be 12 numbers from 0 to " +
                        std::to_string(kMaxVideoSkew)};
        video = VideoSkewState{*live, *saved};
    }

    // A board's own serial number is given only where a test needs odd bytes in it.
    std::optional<wire::Serial> serial;
    if (document.contains("serial")) {
        serial = bytesFromHex<wire::kSerialSize>(field("serial"));
        if (!serial)
            return {std::nullopt, "\"serial\" must be 8 hex bytes"};
    }

    return {BoardState{*rows, field("autoBand").get<bool>(), *savedRows, field("savedAutoBand").get<bool>(),
                       static_cast<std::uint8_t>(count.get<std::uint64_t>()), video, serial},
            {}};
}

} // namespace pelmora::emu
