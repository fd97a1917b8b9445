// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "base/result.h"
#include "chip/channel_plans.h"
#include "chip/field_table.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pelmora::cli {

// A field given by name on the command line, and its new value.
struct FieldAssignment {
    std::string name;
    std::uint16_t value = 0;
};

// The automatic synthesizer band flag is set by name too, though it travels
// by its own command.
inline constexpr std::string_view kAutoBandField = "autoBand";

// A board's fields in its chip's declaration order.
[[nodiscard]] const std::vector<NamedField>& boardFields(ChipType chip);

// FIELD=VALUE words, each field known to the board and each value (decimal,
// or hex after 0x) small enough for its field. A name that differs from one
// field's only by case is that field.
[[nodiscard]] Result<std::vector<FieldAssignment>> parseAssignments(ChipType chip,
                                                                    std::span<const std::string> words);

// Every field's value in rows 0 .. 14.
[[nodiscard]] std::vector<std::uint16_t> decodeFields(ChipType chip, std::span<const std::uint8_t> rows);
// The rows of these field values; bits no field covers are 0.
[[nodiscard]] SendImage encodeFields(ChipType chip, std::span<const std::uint16_t> values);

// A channel: plan (wigig, 11aj, 540, 500 or a number 1280 .. 1283) and
// list index, or a frequency (60.48 or 60.48GHz) that a plan's list holds.
struct ChannelChoice {
    PlanId planId = PlanId::WiGig;
    int index = 0;
};
[[nodiscard]] Result<ChannelChoice> parseChannel(std::span<const std::string> words);

} // namespace pelmora::cli
