// SPDX-License-Identifier: MIT
#pragma once

#include "emu/wire.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

namespace pelmora::emu {

using AnalogRecord = std::array<std::uint16_t, wire::kAnalogValues>;

// Synthesizer status as the controller reports it (analog value 9, high byte).
enum class SynthStatus : std::uint8_t { Low = 0, Lock = 1, High = 3 };

// Both chips hold a 5-bit frequency code (bit 4 = row 10 bit 0, bits 3..0 =
// row 11 bits 7..4) and a 3-bit band (row 11 bits 3..1). The band a code wants
// is min(7, code / 4). With automatic band selection the synthesizer finds it
// and locks; without, it reports the rows' band, and Low, Lock or High as that
// band is below, at or above the wanted one.
// Returns status << 8 | band.
[[nodiscard]] std::uint16_t synthStatusWord(const wire::Rows& rows, bool autoBand);

// The controller's A/D readings: board and BGA temperatures (degrees x 8)
// drifting slowly, supply rails with a count of noise, the synthesizer word.
// Deterministic for a given seed, so tests can repeat a run.
class AnalogModel {
public:
    explicit AnalogModel(std::size_t seed);

    [[nodiscard]] AnalogRecord read(double nowMs, const wire::Rows& rows, bool autoBand);

private:
    int noise();

    std::minstd_rand m_random;
    double m_phase;
};

} // namespace pelmora::emu
