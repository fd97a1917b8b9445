// SPDX-License-Identifier: MIT
#include "chip/register_image.h"

#include <gtest/gtest.h>

#include <optional>

namespace pelmora {
namespace {

// Only the first fifteen rows enter the sum, even when a longer image is passed, and only its low
// byte is kept.
TEST(RowChecksum, SumsRowsZeroToFourteenModulo256)
{
    RowImage allFF;
    // Fifteen times 0xFF is 3825, or 0xEF1, which leaves 0xF1. Had row 15 been summed too, the
    // result would be 0xF0, so the two FF cases together pin down where the sum stops.
    allFF.fill(0xFF);
    RowImage counting{};
    for (std::size_t i = 0; i < counting.size(); ++i)
        counting[i] = static_cast<std::uint8_t>(i + 1); // 1 + .. + 15 = 120, row 15 holds 16
    const RowImage zeros{};
    const struct {
        const char* name;
        // A span lets images with and without row 15 share one table; it only refers to the arrays
        // above, which must outlive it.
        std::span<const std::uint8_t> rows;
        std::uint8_t checksum;
    } cases[] = {
        {"RxGen2Defaults", RxGen2Defaults, 0x57},
        {"RxGen3Defaults", RxGen3Defaults, 0x2D},
        {"TxGen2Defaults", TxGen2Defaults, 0xF5},
        {"TxGen3Defaults", TxGen3Defaults, 0xF0},
        {"fifteen FF wrap", std::span(allFF).first(kRowCount), 0xF1},
        {"row 15 is not summed", allFF, 0xF1},
        {"counting", counting, 120},
        {"zeros", zeros, 0x00},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowChecksum(c.rows), c.checksum) << c.name;
}

TEST(FactoryDefaults, EachChipAndGenerationHasItsImage)
{
    // Addresses are compared, not contents, so the function must return a reference to the
    // constant itself; a copy with equal bytes would fail.
    EXPECT_EQ(&factoryDefaults(eCT_RX, BoardGeneration::Gen2), &RxGen2Defaults);
    EXPECT_EQ(&factoryDefaults(eCT_RX, BoardGeneration::Gen3), &RxGen3Defaults);
    EXPECT_EQ(&factoryDefaults(eCT_TX, BoardGeneration::Gen2), &TxGen2Defaults);
    EXPECT_EQ(&factoryDefaults(eCT_TX, BoardGeneration::Gen3), &TxGen3Defaults);
}

TEST(FactoryDefaults, GenerationsDifferInTheDocumentedRows)
{
    // Collects the differing row numbers in ascending order, so the lists expected below must be
    // sorted as well.
    const auto differing = [](const SendImage& a, const SendImage& b) {
        std::vector<std::size_t> rows;
        for (std::size_t i = 0; i < kRowCount; ++i)
            if (a[i] != b[i])
                rows.push_back(i);
        return rows;
    };
    EXPECT_EQ(differing(RxGen2Defaults, RxGen3Defaults), (std::vector<std::size_t>{4, 5, 10, 12, 13, 14}));
    EXPECT_EQ(differing(TxGen2Defaults, TxGen3Defaults), (std::vector<std::size_t>{4, 6, 10, 12, 13, 14}));
}

TEST(Formats, BytesChecksumsAndBinaryForms)
{
    // Register bytes are two upper-case digits with a prefix; checksums have no prefix but keep
    // the leading zero.
    EXPECT_EQ(formatRegisterByte(0x0A), "0x0A");
    EXPECT_EQ(formatRegisterByte(0xFF), "0xFF");
    EXPECT_EQ(formatChecksum(0x57), "57");
    EXPECT_EQ(formatChecksum(0x05), "05");
    // Eight digits with the highest bit first: 0x0A is 8 + 2, hence 00001010.
    EXPECT_EQ(FormatBinary(0x0A), "00001010");
    EXPECT_EQ(FormatBinary(0x80), "10000000");
    EXPECT_EQ(FormatBinary(0x07), "00000111");
    EXPECT_EQ(FormatBinary(0xFF), "11111111");
}

TEST(HexText, PaddingAndParsing)
{
    // Padding only adds zeros on the left up to two characters. It neither trims, changes case nor
    // rejects: "g" becomes "0g", and " 1" stays as it is because it already has two characters.
    // Refusing bad digits is left to the parser.
    const struct {
        std::u16string text;
        std::u16string padded;
        std::optional<std::uint8_t> value;
    } cases[] = {
        {u"", u"00", 0x00},
        {u"7", u"07", 0x07},
        {u"ab", u"ab", 0xAB},
        {u"AB", u"AB", 0xAB},
        {u"fF", u"fF", 0xFF},
        {u"g1", u"g1", {}},
        {u"1g", u"1g", {}},
        {u" 1", u" 1", {}},
        {u"g", u"0g", {}},
        {u"-1", u"-1", {}},
        {u"\u00e9", u"0\u00e9", {}},
        {u"x", u"0x", {}},
        {u"\uff11\uff11", u"\uff11\uff11", {}}, // full-width digits are no hex digits
    };
    for (const auto& c : cases) {
        const std::u16string padded = padHexText(c.text);
        EXPECT_EQ(padded, c.padded);
        EXPECT_EQ(parseHexByte(padded), c.value);
    }
    // Only the first two characters count.
    EXPECT_EQ(parseHexByte(u"12zz"), 0x12);
    // A single digit is too short to parse, which is why the text has to go through padHexText()
    // first.
    EXPECT_EQ(parseHexByte(u"1"), std::nullopt);
}

} // namespace
} // namespace pelmora
