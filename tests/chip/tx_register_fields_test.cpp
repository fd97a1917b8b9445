// SPDX-License-Identifier: MIT
#include "session_fixture.h"
#include "chip/tx_register_fields.h"

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the transmitter's field map: the normal image, the power-down set, spare bits and fields
// split over two rows. Fields go to rows through pack(), and roundTrip() first reads rows into
// fields, so whatever no field holds is lost on the way. The expected images are complete, which
// also shows that a change to one field leaves the other rows alone.
Bytes pack(const TxRegisterFields& fields)
{
    SendImage rows{};
    MapRegsToRows(fields, rows);
    return {rows.begin(), rows.end()};
}

TxRegisterFields normalOp()
{
    TxRegisterFields fields;
    SetNormalOpConstants(fields);
    return fields;
}

Bytes roundTrip(const Bytes& rows)
{
    TxRegisterFields fields;
    MapRowsToRegs(rows, fields);
    return pack(fields);
}

TEST(TxFieldMap, NormalOperationConstantsPackToTheNormalImage)
{
    const TxRegisterFields fields = normalOp();
    EXPECT_EQ(pack(fields), hexBytes("00 00 F0 1F FE F4 FF 0F 3F 88 F0 01 EF 80 70"));
    EXPECT_EQ(fields.autoBand, 1);
    // 4066 is 0x0FE2; shifted left by two it gives 0x3F88, the bytes of rows 8 and 9.
    EXPECT_EQ(fields.row8to9, 4066);
}

TEST(TxFieldMap, ThePowerDownSetIsFifteenBits)
{
    TxRegisterFields fields = normalOp();
    setPowerDown(txFieldTable(), fields, true);
    // Against the normal image this adds eight bits in row 0, two in row 1, four in row 13 (80 to
    // 8F) and one in row 14 (70 to F0).
    EXPECT_EQ(pack(fields), hexBytes("FF C0 F0 1F FE F4 FF 0F 3F 88 F0 01 EF 8F F0"));
    EXPECT_FALSE(powerDownClear(txFieldTable(), fields));
    // With one bit cleared the others are still set, so the set does not count as clear yet.
    fields.powerDown14 = 0;
    EXPECT_FALSE(powerDownClear(txFieldTable(), fields));
    setPowerDown(txFieldTable(), fields, false);
    EXPECT_TRUE(powerDownClear(txFieldTable(), fields));
}

TEST(TxFieldMap, SpareBitsDoNotSurviveARoundTrip)
{
    const Bytes normal = hexBytes("00 00 F0 1F FE F4 FF 0F 3F 88 F0 01 EF 80 70");
    // The bits that differ between read and sent are the spare ones: 0x8B loses bits 1 and 0 and
    // becomes 0x88.
    const struct {
        std::size_t row;
        std::uint8_t read;
        std::uint8_t sent;
    } cases[] = {{9, 0x8B, 0x88}, {5, 0xF5, 0xF4}, {1, 0x07, 0x00}, {4, 0xFF, 0xFE}};
    for (const auto& c : cases) {
        Bytes rows = normal;
        rows[c.row] = c.read;
        Bytes expected = normal;
        expected[c.row] = c.sent;
        EXPECT_EQ(roundTrip(rows), expected) << "row " << c.row;
    }
}

TEST(TxFieldMap, SplitFieldsAcrossRows)
{
    const struct {
        const char* name;
        std::uint16_t value;
        const char* rows;
    } cases[] = {
        {"synthFreq", 16, "00 00 00 00 00 00 00 00 00 00 01 00 00 00 00"},
        {"synthFreq", 31, "00 00 00 00 00 00 00 00 00 00 01 F0 00 00 00"},
        {"row8to9", 4066, "00 00 00 00 00 00 00 00 3F 88 00 00 00 00 00"},
        {"row8to9", 0xFFFF, "00 00 00 00 00 00 00 00 FF FC 00 00 00 00 00"},
    };
    for (const auto& c : cases) {
        const auto& entry = *findField(txFieldTable(), c.name);
        TxRegisterFields fields{};
        setFieldValue(fields, entry, c.value);
        const Bytes rows = pack(fields);
        EXPECT_EQ(rows, hexBytes(c.rows)) << c.name;
        TxRegisterFields back{};
        MapRowsToRegs(rows, back);
        // The mask gives what the field can hold: 0xFFFF in the 14-bit row8to9 comes back as
        // 0x3FFF.
        EXPECT_EQ(fieldValue(back, entry), c.value & fieldMax(entry.layout)) << c.name;
    }
}

TEST(TxFieldMap, EveryCoveredBitComesBackAndByteFifteenChangesNothing)
{
    Bytes rows(kRowImageSize, 0xFF);
    TxRegisterFields all;
    MapRowsToRegs(rows, all);
    // Spare bits: row 1 bits 2..0, row 4 bit 0, row 5 bit 0, row 9 bits 1..0.
    EXPECT_EQ(pack(all), hexBytes("FF F8 FF FF FE FE FF FF FF FC FF FF FF FF FF"));
    // The image read has sixteen bytes but fifteen are sent, so changing the last one must not
    // alter the packed rows.
    rows[15] = 0x00;
    TxRegisterFields same;
    MapRowsToRegs(rows, same);
    EXPECT_EQ(pack(same), pack(all));
}

} // namespace
} // namespace pelmora::test
