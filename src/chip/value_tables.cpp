// SPDX-License-Identifier: MIT
#include "value_tables.h"

namespace pelmora {
namespace {

// The codes leave gaps, so a list position is not a code: position 2, "1.0 GHz", writes 4. The
// codes 2, 3 and 6 have no entry, and a field holding one of them gets nullopt from findEntry.
constexpr ListEntry kIfFilterQ[] = {
    {"800 MHz", 0}, {"900 MHz", 1}, {"1.0 GHz", 4}, {"1.1 GHz", 5}, {"1.2 GHz", 7},
};

// 4/3 dB a step.
constexpr ListEntry kIfAtten[] = {
    {"0.0 dB", 0},   {"1.3 dB", 1},   {"2.7 dB", 2},   {"4.0 dB", 3},   {"5.3 dB", 4},   {"6.7 dB", 5},
    {"8.0 dB", 6},   {"9.3 dB", 7},   {"10.7 dB", 8},  {"12.0 dB", 9},  {"13.3 dB", 10}, {"14.7 dB", 11},
    {"16.0 dB", 12}, {"17.3 dB", 13}, {"18.7 dB", 14}, {"20.0 dB", 15},
};

constexpr ListEntry kSynthBand[] = {
    {"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}, {"7", 7},
};

// Per stage 0 is 0 dB, 2 is 6 dB, 1 is 12 dB and 3 is 18 dB.
constexpr ListEntry kBbAtten[] = {
    {"0 dB", 0, 0},  {"6 dB", 2, 0},  {"12 dB", 2, 2}, {"18 dB", 1, 2},
    {"24 dB", 1, 1}, {"30 dB", 3, 1}, {"36 dB", 3, 3},
};

// The code is the attenuation with bits 0 and 2 swapped.
constexpr ListEntry kAttenFine[] = {
    {"0 dB", 0}, {"1 dB", 4}, {"2 dB", 2}, {"3 dB", 6}, {"4 dB", 1}, {"5 dB", 5},
};

// The index with its two bits swapped.
constexpr ListEntry kBbFilterHi[] = {
    {"1.4 GHz", 0},
    {"500 MHz", 2},
    {"300 MHz", 1},
    {"200 MHz", 3},
};

// Codes 0, 2 and 1 follow the swapped-bit order of the table above, but code 3 has no entry here.
constexpr ListEntry kBbFilterLo[] = {
    {"30 kHz", 0},
    {"300 kHz", 2},
    {"1.5 MHz", 1},
};

constexpr ListEntry kAmSelect[] = {{"I-Channel", 0}, {"AM", 1}};
constexpr ListEntry kFmSelect[] = {{"Q-Channel", 0}, {"FM", 1}};
constexpr ListEntry kBbShort[] = {{"Open", 0}, {"Short", 1}};
constexpr ListEntry kFmOn[] = {{"FM off", 0}, {"FM on", 1}};
constexpr ListEntry kPowerDown[] = {{"on", 0}, {"off", 1}};

} // namespace

// Each span views an array above that has static storage, so it stays valid for the whole run and
// takes its length from the array. The header's extern declarations give these const objects
// external linkage; without them they would be local to this translation unit.
const ListTable kIfFilterQTable = kIfFilterQ;
const ListTable kIfAttenTable = kIfAtten;
const ListTable kSynthBandTable = kSynthBand;
const ListTable kBbAttenTable = kBbAtten;
const ListTable kAttenFineTable = kAttenFine;
const ListTable kBbFilterHiTable = kBbFilterHi;
const ListTable kBbFilterLoTable = kBbFilterLo;
const ListTable kAmSelectTable = kAmSelect;
const ListTable kFmSelectTable = kFmSelect;
const ListTable kBbShortTable = kBbShort;
const ListTable kFmOnTable = kFmOn;
const ListTable kPowerDownTable = kPowerDown;

std::optional<int> findEntry(ListTable table, std::uint8_t code, std::optional<std::uint8_t> secondCode)
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Without a second code the first match on code wins. In kBbAtten, code 2 alone gives
        // position 1 ("6 dB"); code 2 with second code 2 passes over that entry and gives position
        // 2 ("12 dB").
        if (table[i].code == code && (!secondCode || table[i].secondCode == *secondCode))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

} // namespace pelmora
