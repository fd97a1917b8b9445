// SPDX-License-Identifier: MIT
#include "base/sinks.h"
#include "chip/rx_register_fields.h"
#include "session_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>

namespace pelmora::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks how receiver fields are laid into row bytes and read back from them. pack() turns fields
// into the rows to send and unpack() goes the other way, so a test can start from either side and
// compare whole images against hex text written out by hand. Single fields are reached by name
// through rxFieldTable(), which lets one loop cover many of them. A field that is added or moved
// therefore needs its table entry and the expected layout below changed together. The tests share
// no state.
Bytes pack(const RxRegisterFields& fields)
{
    NullTraceSink traces;
    SendImage rows{};
    MapRegsToRows(fields, rows, traces);
    return {rows.begin(), rows.end()};
}

RxRegisterFields normalOp()
{
    RxRegisterFields fields;
    SetNormalOpConstants(fields);
    return fields;
}

RxRegisterFields unpack(const Bytes& rows)
{
    RxRegisterFields fields;
    MapRowsToRegs(rows, fields);
    return fields;
}

// The name must be one from rxFieldTable(), as the lookup's result is dereferenced at once.
std::uint16_t value(const RxRegisterFields& fields, std::string_view name)
{
    return fieldValue(fields, *findField(rxFieldTable(), name));
}

TEST(RxFieldMap, NormalOperationConstantsPackToTheNormalImage)
{
    const RxRegisterFields fields = normalOp();
    EXPECT_EQ(pack(fields), hexBytes("00 00 00 03 9E 0F C7 90 E0 00 F0 01 5F 80 75"));
    EXPECT_EQ(fields.autoBand, 1);
    // This is the 14-bit value behind C7 90 in rows 6 and 7: 12772 is 0x31E4, and shifted left by
    // two it gives 0xC790.
    EXPECT_EQ(fields.row6to7, 12772);
}

// The rows as the chip's layout lists them, most significant field first:
// each field alone at its maximum lights exactly its own bits.
TEST(RxFieldMap, EveryFieldOwnsExactlyItsBits)
{
    // A run of neighbouring bits in one row. An empty name marks bits that no field covers; a
    // field that spans two rows has a piece in both.
    struct Piece {
        const char* name;
        int width;
    };
    const std::vector<std::vector<Piece>> rows = {
        {{"powerDown0", 1},
         {"powerDown1", 1},
         {"powerDown2", 1},
         {"powerDown3", 1},
         {"powerDown4", 1},
         {"powerDown5", 1},
         {"powerDown6", 1},
         {"powerDown7", 1}},
        {{"powerDown8", 1},
         {"powerDown9", 1},
         {"powerDown10", 1},
         {"powerDown11", 1},
         {"bbAttenStage1", 2},
         {"bbAttenStage2", 2}},
        {{"iAttenFine", 3}, {"qAttenFine", 3}, {"amSelect", 1}, {"bbShort", 1}},
        {{"bbFilterHi", 2}, {"bbFilterLo", 2}, {"row3Bits3to2", 2}, {"row3Bit1", 1}, {"row3Bit0", 1}},
        {{"row4Bits7to5", 3}, {"row4Bits4to1", 4}, {"", 1}},
        {{"ifAtten", 4}, {"row5Bits3to0", 4}},
        {{"row6to7", 8}},
        {{"row6to7", 6}, {"fmSelect", 1}, {"powerDown12", 1}},
        {{"row8Bits7to5", 3}, {"", 2}, {"ifFilterQ", 3}},
        {{"", 8}},
        {{"row10Bits7to2", 6}, {"row10Bit1", 1}, {"synthFreq", 1}},
        {{"synthFreq", 4}, {"synthBand", 3}, {"row11Bit0", 1}},
        {{"row12Bits7to5", 3}, {"row12Bits4to1", 4}, {"row12Bit0", 1}},
        {{"row13Bit7", 1},
         {"row13Bit6", 1},
         {"row13Bit5", 1},
         {"row13Bit4", 1},
         {"powerDown13", 1},
         {"powerDown14", 1},
         {"powerDown15", 1},
         {"powerDown16", 1}},
        {{"row14Bit7", 1},
         {"row14Bit6", 1},
         {"row14Bit5", 1},
         {"row14Bit4", 1},
         {"row14Bits3to2", 2},
         {"row14Bits1to0", 2}},
    };
    std::map<std::string, Bytes> expected;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        int msb = 7;
        for (const Piece& piece : rows[row]) {
            if (*piece.name) {
                // try_emplace keeps an image that is already there, so the second piece of row6to7
                // or synthFreq is added to the first instead of replacing it.
                Bytes& image = expected.try_emplace(piece.name, Bytes(kRowCount, 0)).first->second;
                // A piece takes the bits from msb downwards. For qAttenFine msb is 4 and the width
                // 3, so the mask 7 is shifted by 2 and gives 0x1C.
                image[row] = static_cast<std::uint8_t>(
                    image[row] | (((1U << piece.width) - 1U) << (msb + 1 - piece.width)));
            }
            msb -= piece.width;
        }
        // Widths that add up to 8 bring msb from 7 to -1; any other end means the list above has a
        // wrong row.
        ASSERT_EQ(msb, -1) << "row " << row;
    }

    // Equal sizes catch a listed field that the table lacks; at() below throws for a table entry
    // that the list lacks.
    ASSERT_EQ(expected.size(), rxFieldTable().size());
    for (const auto& entry : rxFieldTable()) {
        RxRegisterFields fields{};
        setFieldValue(fields, entry, fieldMax(entry.layout));
        EXPECT_EQ(pack(fields), expected.at(std::string(entry.name))) << entry.name;
    }
}

TEST(RxFieldMap, PackingKeepsEveryValueInsideItsField)
{
    // Stored values may be wider than their field. For synthFreq 0xE5 the low five bits are 00101:
    // the top one goes to row 10 bit 0 as 0, the other four to the high half of row 11 as 0x50,
    // and 5 is read back.
    struct Case {
        const char* name;
        std::uint16_t stored;
        const char* rows; // rows 0 .. 14
        std::uint16_t readBack;
    } cases[] = {
        {"amSelect", 2, "00 00 02 00 00 00 00 00 00 00 00 00 00 00 00", 1},   // any non-zero is 1
        {"iAttenFine", 9, "00 00 20 00 00 00 00 00 00 00 00 00 00 00 00", 1}, // low three bits only
        {"ifFilterQ", 0xFF, "00 00 00 00 00 00 00 00 07 00 00 00 00 00 00", 7},
        {"synthFreq", 31, "00 00 00 00 00 00 00 00 00 00 01 F0 00 00 00", 31},
        {"synthFreq", 16, "00 00 00 00 00 00 00 00 00 00 01 00 00 00 00", 16},
        {"synthFreq", 0xE5, "00 00 00 00 00 00 00 00 00 00 00 50 00 00 00", 5},
        {"row6to7", 12772, "00 00 00 00 00 00 C7 90 00 00 00 00 00 00 00", 12772},
        {"row6to7", 0xFFFF, "00 00 00 00 00 00 FF FC 00 00 00 00 00 00 00", 0x3FFF},
    };
    for (const Case& c : cases) {
        RxRegisterFields fields{};
        setFieldValue(fields, *findField(rxFieldTable(), c.name), c.stored);
        const Bytes rows = pack(fields);
        EXPECT_EQ(rows, hexBytes(c.rows)) << c.name << " " << c.stored;
        EXPECT_EQ(value(unpack(rows), c.name), c.readBack) << c.name << " " << c.stored;
    }
}

TEST(RxFieldMap, TheSplitFieldSharesRowSevenWithItsNeighbours)
{
    // 93 is 90 with its two lowest bits set: those are fmSelect and powerDown12, and the split
    // value above them must stay as it was.
    const RxRegisterFields fields = unpack(hexBytes("00 00 00 00 00 00 C7 93 00 00 00 00 00 00 00"));
    EXPECT_EQ(fields.row6to7, 12772);
    EXPECT_EQ(fields.fmSelect, 1);
    EXPECT_EQ(fields.powerDown12, 1);
}

TEST(RxFieldMap, UncoveredBitsAreIgnoredOnReadAndSentAsZero)
{
    // This image must have zeros in the uncovered bits, since it also serves as the expected
    // result.
    const Bytes clean = hexBytes("5A A5 3C C3 9E 0F C7 90 E2 00 F0 01 5F 80 75 00");
    Bytes dirty = clean;
    dirty[4] |= 0x01; // row 4 bit 0
    dirty[8] |= 0x18; // row 8 bits 4..3
    dirty[9] = 0xFF;  // row 9
    dirty[15] = 0xAB; // row 15
    EXPECT_EQ(pack(unpack(dirty)), Bytes(clean.begin(), clean.begin() + kRowCount));
}

TEST(RxFieldMap, ReadingLeavesTheAutomaticBandFlagAlone)
{
    RxRegisterFields fields = normalOp();
    // The flag is set to 0 because both the constants and an image of all ones would suggest 1.
    fields.autoBand = 0;
    MapRowsToRegs(hexBytes("FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"), fields);
    EXPECT_EQ(fields.autoBand, 0);
}

TEST(RxFieldMap, PackingTracesAHeaderAndFifteenRowLines)
{
    RecordingTraces traces;
    SendImage rows{};
    MapRegsToRows(normalOp(), rows, traces);
    // The header comes first, so row n is found at lines[n + 1].
    ASSERT_EQ(traces.lines.size(), 16U);
    EXPECT_EQ(traces.lines[0], "\nRxCtrlDlg::MapRegsToRows\n");
    EXPECT_EQ(traces.lines[1], "Rx Row  0:= 00\n");
    EXPECT_EQ(traces.lines[5], "Rx Row  4:= 9e\n");
    EXPECT_EQ(traces.lines[15], "Rx Row 14:= 75\n");
}

} // namespace
} // namespace pelmora::test
