// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "chip/board_profile.h"
#include "chip/register_image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// What a chip's rows are compared with. A factory image has no band flag
// of its own to compare.
struct RegisterReference {
    std::string name;
    SendImage rows{};
    std::optional<std::uint8_t> autoBand;
};

// The board's factory image: the normal-operation rows a board leaves the
// factory with (neither generation's editor image), band flag on.
[[nodiscard]] RegisterReference factoryReference(ChipType chip);
// The register editor's default image of a board generation.
[[nodiscard]] RegisterReference generationReference(ChipType chip, BoardGeneration generation);
// A profile's rows and band flag; `file` names it.
[[nodiscard]] RegisterReference profileReference(const BoardProfile& profile, const std::string& file);

// One place where the chip and the reference differ: a field, the band flag
// (no rows), or a row's bits that no field covers ("spare bits").
struct FieldDifference {
    std::string field;
    std::uint16_t value = 0;
    std::uint16_t reference = 0;
    std::vector<int> rows;

    bool operator==(const FieldDifference&) const = default;
};

inline constexpr std::string_view kAutoBandName = "autoBand";
inline constexpr std::string_view kSpareBitsName = "spare bits";

// Field by field in the chip's declaration order, then the spare bits row
// by row, then the band flag where the reference has one.
[[nodiscard]] std::vector<FieldDifference>
registerDiff(ChipType chip, const SendImage& rows, std::uint8_t autoBand, const RegisterReference& reference);

// "5", "10 11", or "" for the band flag.
[[nodiscard]] std::string rowsText(const FieldDifference& difference);

} // namespace pelmora
