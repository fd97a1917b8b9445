// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace pelmora {

// One entry of a drop-down list: the label shown and the code written into
// the field. Only BB Atten writes a second code, into a second field.
struct ListEntry {
    const char* label;
    std::uint8_t code;
    std::uint8_t secondCode = 0;
};

using ListTable = std::span<const ListEntry>;

// Tables both panels carry.
extern const ListTable kIfFilterQTable;
extern const ListTable kIfAttenTable;
extern const ListTable kSynthBandTable;

// The receiver's own.
extern const ListTable kBbAttenTable;
extern const ListTable kAttenFineTable; // I and Q alike
extern const ListTable kBbFilterHiTable;
extern const ListTable kBbFilterLoTable;

// What a radio pair or a power-down bit's 1 and 0 read as on the panels;
// the panels show them as radios and check boxes, not as lists.
extern const ListTable kAmSelectTable;
extern const ListTable kFmSelectTable;
extern const ListTable kBbShortTable;
extern const ListTable kFmOnTable;
extern const ListTable kPowerDownTable;

// The first entry whose code is `code` (and, where given, whose second code
// is `secondCode`).
[[nodiscard]] std::optional<int> findEntry(ListTable table, std::uint8_t code,
                                           std::optional<std::uint8_t> secondCode = std::nullopt);

} // namespace pelmora
