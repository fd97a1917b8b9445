// SPDX-License-Identifier: MIT
#include "chip/register_diff.h"

#include "chip/chip_fields.h"

namespace pelmora {
namespace {

// Compares a chip's rows and band flag with a named reference and lists the differences. The
// reference makers bring a factory image, a generation's default or a profile into one form, and
// registerDiff then checks fields, uncovered bits and band flag in turn. Fields and uncovered bits
// together account for every bit of the rows, so no changed bit goes unreported.
std::vector<int> rowsOf(const FieldLayout& layout)
{
    std::vector<int> rows{layout.high.row};
    if (layout.low.width != 0)
        rows.push_back(layout.low.row);
    return rows;
}

// Per row, the bits some field of the chip covers.
SendImage coveredBits(ChipType chip)
{
    SendImage covered{};
    // A field packed at its largest value sets its own bits, so a bit still 0 at the end belongs
    // to no field.
    for (const NamedField& field : chipFields(chip))
        packField(field.layout, fieldMax(field.layout), covered);
    return covered;
}

} // namespace

RegisterReference factoryReference(ChipType chip)
{
    return {"factory image", normalOpRows(chip), 1};
}

RegisterReference generationReference(ChipType chip, BoardGeneration generation)
{
    return {generation == BoardGeneration::Gen2 ? "Gen II default image" : "Gen III default image",
            factoryDefaults(chip, generation), std::nullopt};
}

RegisterReference profileReference(const BoardProfile& profile, const std::string& file)
{
    return {"profile " + file, profile.rows, profile.autoBand};
}

std::vector<FieldDifference> registerDiff(ChipType chip, const SendImage& rows, std::uint8_t autoBand,
                                          const RegisterReference& reference)
{
    std::vector<FieldDifference> differences;
    for (const NamedField& field : chipFields(chip)) {
        const std::uint16_t value = unpackField(field.layout, rows);
        const std::uint16_t expected = unpackField(field.layout, reference.rows);
        if (value != expected)
            differences.push_back({std::string(field.name), value, expected, rowsOf(field.layout)});
    }
    const SendImage covered = coveredBits(chip);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // The ~ works on an int, so the cast keeps just the row's 8 bits.
        const auto spare = static_cast<std::uint8_t>(~covered[row]);
        // The transmitter's generation images hold 0x8B in row 9 and its normal-operation rows
        // 0x88; bits 1 and 0 have no field there, so this reports 3 against 0.
        if ((rows[row] & spare) != (reference.rows[row] & spare))
            differences.push_back({std::string(kSpareBitsName),
                                   static_cast<std::uint16_t>(rows[row] & spare),
                                   static_cast<std::uint16_t>(reference.rows[row] & spare),
                                   {static_cast<int>(row)}});
    }
    // A generation reference carries no flag, so nothing is reported for the band then.
    if (reference.autoBand && *reference.autoBand != autoBand)
        differences.push_back({std::string(kAutoBandName), autoBand, *reference.autoBand, {}});
    return differences;
}

std::string rowsText(const FieldDifference& difference)
{
    std::string text;
    for (const int row : difference.rows)
        text += (text.empty() ? "" : " ") + std::to_string(row);
    return text;
}

} // namespace pelmora
