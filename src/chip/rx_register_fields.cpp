// SPDX-License-Identifier: MIT
#include "rx_register_fields.h"

#include "base/sinks.h"
#include "base/text_format.h"

namespace pelmora {
namespace {

using F = RxRegisterFields;
using E = FieldEntry<F>;
// Describes where each receiver field sits in the rows and converts between the field block and
// the rows. A single table drives packing, unpacking and the normal-operation values, so a change
// to an entry reaches all three at once. The band flag is kept in the block but has no table
// entry, which is why it never travels in the rows and is set separately. Packing can also write
// the finished rows to a trace sink.
constexpr bool kPower = true;
// Shared by the 17 power-down flags, since one panel control switches them together.
constexpr FieldMeaning kPowerMeaning{"Rx Power", &kPowerDownTable};

// Entries give name, member, place and normal-operation value, then the power-down mark and
// meaning. bits(1, 3, 2) is row 1, bits 3 and 2. A split field puts its upper bits in the first
// place: 0x31E4 in row6to7 gives 0xC7 in row 6 and 0x90 in row 7, and synthFreq 19 sets bit 0 of
// row 10 and puts 3 in the top half of row 11. The order here is the order in which differences
// are listed, and it does not strictly follow the rows. Row 4 bit 0, row 8 bits 4 and 3, and all
// of row 9 have no field.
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
    {"powerDown10", &F::powerDown10, bits(1, 5, 1), 0, kPower, kPowerMeaning},
    {"powerDown11", &F::powerDown11, bits(1, 4, 1), 0, kPower, kPowerMeaning},
    {"bbAttenStage1", &F::bbAttenStage1, bits(1, 3, 2), 0, false, {"BB Atten", &kBbAttenTable}},
    {"bbAttenStage2", &F::bbAttenStage2, bits(1, 1, 2), 0, false, {"BB Atten", &kBbAttenTable, true}},
    {"iAttenFine", &F::iAttenFine, bits(2, 7, 3), 0, false, {"I Atten Fine", &kAttenFineTable}},
    {"qAttenFine", &F::qAttenFine, bits(2, 4, 3), 0, false, {"Q Atten Fine", &kAttenFineTable}},
    {"amSelect", &F::amSelect, bits(2, 1, 1), 0, false, {"AM / I-Channel", &kAmSelectTable}},
    {"bbShort", &F::bbShort, bits(2, 0, 1), 0, false, {"BB Sig Short", &kBbShortTable}},
    {"bbFilterHi", &F::bbFilterHi, bits(3, 7, 2), 0, false, {"BB Filters HI", &kBbFilterHiTable}},
    {"bbFilterLo", &F::bbFilterLo, bits(3, 5, 2), 0, false, {"BB Filters LO", &kBbFilterLoTable}},
    {"row3Bits3to2", &F::row3Bits3to2, bits(3, 3, 2), 0},
    {"row3Bit1", &F::row3Bit1, bits(3, 1, 1), 1},
    {"row3Bit0", &F::row3Bit0, bits(3, 0, 1), 1},
    {"row4Bits7to5", &F::row4Bits7to5, bits(4, 7, 3), 4},
    {"row4Bits4to1", &F::row4Bits4to1, bits(4, 4, 4), 15},
    {"ifAtten", &F::ifAtten, bits(5, 7, 4), 0, false, {"IF Atten", &kIfAttenTable}},
    {"row5Bits3to0", &F::row5Bits3to0, bits(5, 3, 4), 15},
    {"row6to7", &F::row6to7, splitBits({6, 7, 8}, {7, 7, 6}), 0x31E4},
    {"fmSelect", &F::fmSelect, bits(7, 1, 1), 0, false, {"FM / Q-Channel", &kFmSelectTable}},
    {"powerDown12", &F::powerDown12, bits(7, 0, 1), 0, kPower, kPowerMeaning},
    {"row8Bits7to5", &F::row8Bits7to5, bits(8, 7, 3), 7},
    {"ifFilterQ", &F::ifFilterQ, bits(8, 2, 3), 0, false, {"IF Filter Q", &kIfFilterQTable}},
    {"row10Bits7to2", &F::row10Bits7to2, bits(10, 7, 6), 60},
    {"synthFreq", &F::synthFreq, splitBits({10, 0, 1}, {11, 7, 4}), 0, false, {"Synth Freq"}},
    {"synthBand", &F::synthBand, bits(11, 3, 3), 0, false, {"Synth Band", &kSynthBandTable}},
    {"row11Bit0", &F::row11Bit0, bits(11, 0, 1), 1},
    {"row12Bits7to5", &F::row12Bits7to5, bits(12, 7, 3), 2},
    {"row12Bits4to1", &F::row12Bits4to1, bits(12, 4, 4), 15},
    {"row12Bit0", &F::row12Bit0, bits(12, 0, 1), 1},
    {"row13Bit7", &F::row13Bit7, bits(13, 7, 1), 1},
    {"row14Bits1to0", &F::row14Bits1to0, bits(14, 1, 2), 1},
    {"row13Bit5", &F::row13Bit5, bits(13, 5, 1), 0},
    {"row13Bit4", &F::row13Bit4, bits(13, 4, 1), 0},
    {"powerDown13", &F::powerDown13, bits(13, 3, 1), 0, kPower, kPowerMeaning},
    {"powerDown14", &F::powerDown14, bits(13, 2, 1), 0, kPower, kPowerMeaning},
    {"powerDown15", &F::powerDown15, bits(13, 1, 1), 0, kPower, kPowerMeaning},
    {"powerDown16", &F::powerDown16, bits(13, 0, 1), 0, kPower, kPowerMeaning},
    {"row14Bit7", &F::row14Bit7, bits(14, 7, 1), 0},
    {"row14Bit6", &F::row14Bit6, bits(14, 6, 1), 1},
    {"row14Bit5", &F::row14Bit5, bits(14, 5, 1), 1},
    {"row14Bit4", &F::row14Bit4, bits(14, 4, 1), 1},
    {"row10Bit1", &F::row10Bit1, bits(10, 1, 1), 0},
    {"row14Bits3to2", &F::row14Bits3to2, bits(14, 3, 2), 1},
    {"row13Bit6", &F::row13Bit6, bits(13, 6, 1), 0},
};

} // namespace

FieldTable<RxRegisterFields> rxFieldTable()
{
    return kFields;
}

void MapRegsToRows(const RxRegisterFields& fields, SendImage& rows, TraceSink& traces)
{
    // Replaces the whole image, so bits without a field become 0 whatever the caller's rows held.
    rows = packFields(rxFieldTable(), fields);
    // The rows are already complete here; without a listener, just the text formatting is skipped.
    if (!traces.listening())
        return;
    // Kept text (docs/architecture.md, "Kept names").
    traces.trace("\nRxCtrlDlg::MapRegsToRows\n");
    for (std::size_t row = 0; row < rows.size(); ++row)
        traces.trace(strprintf("Rx Row %2d:= %02x\n", static_cast<int>(row), rows[row]));
}

// Needs at least kRowCount bytes and reads no further. The band flag keeps its earlier value, and
// bits without a field are not stored, so rows read here and packed again lose them.
void MapRowsToRegs(std::span<const std::uint8_t> rows, RxRegisterFields& fields)
{
    unpackFields(rxFieldTable(), rows, fields);
}

void SetNormalOpConstants(RxRegisterFields& fields)
{
    loadNormalOp(rxFieldTable(), fields);
    // Loading the table cannot reach this flag, so it is switched on by hand.
    fields.autoBand = 1;
}

} // namespace pelmora
