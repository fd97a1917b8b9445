// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "chip/field_table.h"

#include <cstdint>
#include <span>

namespace pelmora {

// Every bit field of the transmitter chip's rows 0 .. 14, one small integer
// each, and the automatic synthesizer band flag, which travels by its own
// command.
struct TxRegisterFields {
    std::uint8_t powerDown0 = 0;
    std::uint8_t powerDown1 = 0;
    std::uint8_t powerDown2 = 0;
    std::uint8_t powerDown3 = 0;
    std::uint8_t powerDown4 = 0;
    std::uint8_t powerDown5 = 0;
    std::uint8_t powerDown6 = 0;
    std::uint8_t powerDown7 = 0;
    std::uint8_t powerDown8 = 0;
    std::uint8_t powerDown9 = 0;
    std::uint8_t ifFilterQ = 0;
    std::uint8_t row2Bits7to4 = 0;
    std::uint8_t row2Bits3to0 = 0;
    std::uint8_t row3Bits7to4 = 0;
    std::uint8_t row3Bits3to0 = 0;
    std::uint8_t row4Bits7to4 = 0;
    std::uint8_t row4Bits3to1 = 0;
    std::uint8_t row5Bits7to4 = 0;
    std::uint8_t row5Bit3 = 0;
    std::uint8_t row5Bit2 = 0;
    std::uint8_t fmOn = 0;
    std::uint8_t row6Bits7to4 = 0;
    std::uint8_t row6Bits3to0 = 0;
    std::uint8_t ifAtten = 0;
    std::uint8_t row7Bits3to0 = 0;
    std::uint16_t row8to9 = 0;
    std::uint8_t row10Bits7to2 = 0;
    std::uint8_t synthFreq = 0;
    std::uint8_t synthBand = 0;
    std::uint8_t row11Bit0 = 0;
    std::uint8_t row12Bits7to5 = 0;
    std::uint8_t row12Bits4to1 = 0;
    std::uint8_t row12Bit0 = 0;
    std::uint8_t row13Bit7 = 0;
    std::uint8_t row14Bits1to0 = 0;
    std::uint8_t row13Bit5 = 0;
    std::uint8_t row13Bit4 = 0;
    std::uint8_t powerDown10 = 0;
    std::uint8_t powerDown11 = 0;
    std::uint8_t powerDown12 = 0;
    std::uint8_t powerDown13 = 0;
    std::uint8_t powerDown14 = 0;
    std::uint8_t row14Bit6 = 0;
    std::uint8_t row14Bit5 = 0;
    std::uint8_t row14Bit4 = 0;
    std::uint8_t row10Bit1 = 0;
    std::uint8_t row14Bits3to2 = 0;
    std::uint8_t row13Bit6 = 0;
    std::uint8_t autoBand = 0;
};

// The transmitter's fields in declaration order, autoBand aside.
[[nodiscard]] FieldTable<TxRegisterFields> txFieldTable();

// Packs the fields into rows 0 .. 14; the spare bits are 0.
void MapRegsToRows(const TxRegisterFields& fields, SendImage& rows);
// Every field but autoBand from bytes 0 .. 14 of a read-back image (at least 15 bytes).
void MapRowsToRegs(std::span<const std::uint8_t> rows, TxRegisterFields& fields);
// The normal-operation values, autoBand (1) included. Neither packs nor sends.
void SetNormalOpConstants(TxRegisterFields& fields);

} // namespace pelmora
