// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "bit_fields.h"
#include "value_tables.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace pelmora {

// What a field's values mean to a person, where a panel control sets it: the
// control's caption and the list of its codes. A field that holds a list's
// second codes (BB Atten's second stage) says so. Fields held as read have
// no meaning known.
struct FieldMeaning {
    const char* control = nullptr;
    const ListTable* list = nullptr;
    bool secondCode = false;
};

// One field of a chip's field block: its name, where the block keeps it,
// where the rows keep it, and its normal-operation value. `powerDown` marks
// the bits the panel's power control switches together.
template <class Fields> struct FieldEntry {
    std::string_view name;
    std::variant<std::uint8_t Fields::*, std::uint16_t Fields::*> member;
    FieldLayout layout;
    std::uint16_t normalOp = 0;
    bool powerDown = false;
    FieldMeaning meaning{};
};

template <class Fields> using FieldTable = std::span<const FieldEntry<Fields>>;

template <class Fields>
[[nodiscard]] std::uint16_t fieldValue(const Fields& fields, const FieldEntry<Fields>& entry)
{
    return std::visit([&](auto member) { return static_cast<std::uint16_t>(fields.*member); }, entry.member);
}

// Stores the value as the block holds it; packing drops what does not fit.
template <class Fields>
void setFieldValue(Fields& fields, const FieldEntry<Fields>& entry, std::uint16_t value)
{
    std::visit(
        [&](auto member) {
            fields.*member = static_cast<std::remove_reference_t<decltype(fields.*member)>>(value);
        },
        entry.member);
}

// Rows 0 .. 14 from the fields; bits no field covers are 0.
template <class Fields> [[nodiscard]] SendImage packFields(FieldTable<Fields> table, const Fields& fields)
{
    SendImage rows{};
    for (const FieldEntry<Fields>& entry : table)
        packField(entry.layout, fieldValue(fields, entry), rows);
    return rows;
}

// Every field of the table from rows 0 .. 14; other bytes and bits are not read.
template <class Fields>
void unpackFields(FieldTable<Fields> table, std::span<const std::uint8_t> rows, Fields& fields)
{
    for (const FieldEntry<Fields>& entry : table)
        setFieldValue(fields, entry, unpackField(entry.layout, rows.first(kRowCount)));
}

template <class Fields> void loadNormalOp(FieldTable<Fields> table, Fields& fields)
{
    for (const FieldEntry<Fields>& entry : table)
        setFieldValue(fields, entry, entry.normalOp);
}

// True when every power-down bit is 0: the chip is powered.
template <class Fields> [[nodiscard]] bool powerDownClear(FieldTable<Fields> table, const Fields& fields)
{
    for (const FieldEntry<Fields>& entry : table)
        if (entry.powerDown && fieldValue(fields, entry) != 0)
            return false;
    return true;
}

template <class Fields> void setPowerDown(FieldTable<Fields> table, Fields& fields, bool down)
{
    for (const FieldEntry<Fields>& entry : table)
        if (entry.powerDown)
            setFieldValue(fields, entry, down ? 1 : 0);
}

// A field's name and place, for code that works by name rather than on a
// board's field block (the command-line tool).
struct NamedField {
    std::string_view name;
    FieldLayout layout;
    FieldMeaning meaning{};
};

template <class Fields> [[nodiscard]] std::vector<NamedField> namedFields(FieldTable<Fields> table)
{
    std::vector<NamedField> named;
    for (const FieldEntry<Fields>& entry : table)
        named.push_back({entry.name, entry.layout, entry.meaning});
    return named;
}

// nullptr when the table has no field of that name.
template <class Fields>
[[nodiscard]] const FieldEntry<Fields>* findField(FieldTable<Fields> table, std::string_view name)
{
    for (const FieldEntry<Fields>& entry : table)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

} // namespace pelmora
