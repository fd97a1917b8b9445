// SPDX-License-Identifier: MIT
#include "tx_register_fields.h"

namespace pelmora {
namespace {

using F = TxRegisterFields;
using E = FieldEntry<F>;
// Describes where each transmitter field sits in the rows and converts between the field block and
// the rows. Packing, unpacking and loading normal-operation values all walk the same table, so
// they cannot disagree on a field's place. The band flag lives in the block alone and is handled
// outside the table.
constexpr bool kPower = true;
// The 15 power-down flags share this meaning because a single panel control sets them.
constexpr FieldMeaning kPowerMeaning{"Tx Power", &kPowerDownTable};

// The layout differs from the receiver's even where names match: powerDown10 is row 13 bit 3 here
// but row 1 bit 5 there, and row 14 bit 7 is a power-down flag here. row8to9 spans two rows: 4066
// is 0x0FE2 in 14 bits, so row 8 gets 0x3F and the low six bits, 0x22, make row 9 0x88. Row 1 bits
// 2 to 0, bit 0 of rows 4 and 5, and row 9 bits 1 and 0 have no field.
constexpr E kFields[] = {
    {"powerDown0", &F::powerDown0, bits(0, 7, 1), 0, kPower, kPowerMeaning},
    {"powerDown1", &F::powerDown1, bits(0, 6, 1), 0, kPower, kPowerMeaning},
    {"powerDown2", &F::powerDown2, bits(0, 5, 1), 0, kPower, kPowerMeaning},
    {"powerDown3", &F::powerDown3, bits(0, 4, 1), 0, kPower, kPowerMeaning},
    {"powerDown4", &F::powerDown4, bits(0, 3, 1), 0, kPower, kPowerMeaning},
    {"powerDown5", &F::powerDown5, bits(0, 2, 1), 0, kPower, kPowerMeaning},
    {"powerDown6", &F::powerDown6, bits(0, 1, 1), 0, kPower, kPowerMeaning},
    {"powerDown7", &F::powerDown7, bits(0, 0, 1), 0, kPower, kPowerMeaning},
    {"powerDown8", &F::powerDown8, bits(1, 7, 1), 0, kPower, kPowerMeaning},
    {"powerDown9", &F::powerDown9, bits(1, 6, 1), 0, kPower, kPowerMeaning},
    {"ifFilterQ", &F::ifFilterQ, bits(1, 5, 3), 0, false, {"IF Filter Q", &kIfFilterQTable}},
    {"row2Bits7to4", &F::row2Bits7to4, bits(2, 7, 4), 15},
    {"row2Bits3to0", &F::row2Bits3to0, bits(2, 3, 4), 0},
    {"row3Bits7to4", &F::row3Bits7to4, bits(3, 7, 4), 1},
    {"row3Bits3to0", &F::row3Bits3to0, bits(3, 3, 4), 15},
    {"row4Bits7to4", &F::row4Bits7to4, bits(4, 7, 4), 15},
    {"row4Bits3to1", &F::row4Bits3to1, bits(4, 3, 3), 7},
    {"row5Bits7to4", &F::row5Bits7to4, bits(5, 7, 4), 15},
    {"row5Bit3", &F::row5Bit3, bits(5, 3, 1), 0},
    {"row5Bit2", &F::row5Bit2, bits(5, 2, 1), 1},
    {"fmOn", &F::fmOn, bits(5, 1, 1), 0, false, {"FM on / FM off", &kFmOnTable}},
    {"row6Bits7to4", &F::row6Bits7to4, bits(6, 7, 4), 15},
    {"row6Bits3to0", &F::row6Bits3to0, bits(6, 3, 4), 15},
    {"ifAtten", &F::ifAtten, bits(7, 7, 4), 0, false, {"IF Atten", &kIfAttenTable}},
    {"row7Bits3to0", &F::row7Bits3to0, bits(7, 3, 4), 15},
    {"row8to9", &F::row8to9, splitBits({8, 7, 8}, {9, 7, 6}), 4066},
    {"row10Bits7to2", &F::row10Bits7to2, bits(10, 7, 6), 60},
    {"synthFreq", &F::synthFreq, splitBits({10, 0, 1}, {11, 7, 4}), 0, false, {"Synth Freq"}},
    {"synthBand", &F::synthBand, bits(11, 3, 3), 0, false, {"Synth Band", &kSynthBandTable}},
    {"row11Bit0", &F::row11Bit0, bits(11, 0, 1), 1},
    {"row12Bits7to5", &F::row12Bits7to5, bits(12, 7, 3), 7},
    {"row12Bits4to1", &F::row12Bits4to1, bits(12, 4, 4), 7},
    {"row12Bit0", &F::row12Bit0, bits(12, 0, 1), 1},
    {"row13Bit7", &F::row13Bit7, bits(13, 7, 1), 1},
    {"row14Bits1to0", &F::row14Bits1to0, bits(14, 1, 2), 0},
    {"row13Bit5", &F::row13Bit5, bits(13, 5, 1), 0},
    {"row13Bit4", &F::row13Bit4, bits(13, 4, 1), 0},
    {"powerDown10", &F::powerDown10, bits(13, 3, 1), 0, kPower, kPowerMeaning},
    {"powerDown11", &F::powerDown11, bits(13, 2, 1), 0, kPower, kPowerMeaning},
    {"powerDown12", &F::powerDown12, bits(13, 1, 1), 0, kPower, kPowerMeaning},
    {"powerDown13", &F::powerDown13, bits(13, 0, 1), 0, kPower, kPowerMeaning},
    {"powerDown14", &F::powerDown14, bits(14, 7, 1), 0, kPower, kPowerMeaning},
    {"row14Bit6", &F::row14Bit6, bits(14, 6, 1), 1},
    {"row14Bit5", &F::row14Bit5, bits(14, 5, 1), 1},
    {"row14Bit4", &F::row14Bit4, bits(14, 4, 1), 1},
    {"row10Bit1", &F::row10Bit1, bits(10, 1, 1), 0},
    {"row14Bits3to2", &F::row14Bits3to2, bits(14, 3, 2), 0},
    {"row13Bit6", &F::row13Bit6, bits(13, 6, 1), 0},
};

} // namespace

FieldTable<TxRegisterFields> txFieldTable()
{
    return kFields;
}

// Overwrites all rows, clearing bits without a field. Unlike the receiver's version it writes no
// trace.
void MapRegsToRows(const TxRegisterFields& fields, SendImage& rows)
{
    rows = packFields(txFieldTable(), fields);
}

// Needs at least kRowCount bytes; a further row, such as a read-back's row 15, is ignored. The
// block's band flag is left as it was.
void MapRowsToRegs(std::span<const std::uint8_t> rows, TxRegisterFields& fields)
{
    unpackFields(txFieldTable(), rows, fields);
}

// Replaces every table field, including the chosen channel: synthFreq and synthBand go to 0, and
// the power-down flags are cleared, which powers the chip.
void SetNormalOpConstants(TxRegisterFields& fields)
{
    loadNormalOp(txFieldTable(), fields);
    // The flag has no table entry, so the load above leaves it alone.
    fields.autoBand = 1;
}

} // namespace pelmora
