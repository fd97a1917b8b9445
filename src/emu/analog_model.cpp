// SPDX-License-Identifier: MIT
#include "emu/analog_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pelmora::emu {

namespace {

// Makes up an A/D record from the time, the chip's rows and a seed. Temperatures are a fixed base
// plus a slow sine, rails a fixed count plus noise, and the synthesizer word comes from
// synthStatusWord, which depends on its arguments alone. Each read draws from the generator once
// per rail, so repeating a run takes the same seed and the same number of reads before it.
constexpr double kBoardCelsius = 38.0;
constexpr double kBgaCelsius = 45.0;
constexpr double kDriftCelsius = 1.5;
constexpr double kDriftPeriodMs = 4 * 60 * 1000.0;
constexpr double kCountsPerCelsius = 8.0;

// Rails read 245 counts at nominal; the 1.5 V rail reads 146 (1.2 V is 117).
constexpr std::uint16_t kRailCounts = 245;
constexpr std::uint16_t kLowRailCounts = 146;

std::uint16_t temperatureCounts(double celsius)
{
    return static_cast<std::uint16_t>(std::lround(celsius * kCountsPerCelsius));
}

} // namespace

std::uint16_t synthStatusWord(const wire::Rows& rows, bool autoBand)
{
    // Rows 10 and 11 of 0x01 and 0x26 give code 18, held band 3 and wanted band 4: the word is
    // 0x0104 with automatic selection, and 0x0003, Low, without.
    const int code = (rows[10] & 0x01) << 4 | rows[11] >> 4;
    const int held = rows[11] >> 1 & 0x07;
    const int wanted = std::min(7, code / 4);

    int band = wanted;
    SynthStatus status = SynthStatus::Lock;
    if (!autoBand) {
        band = held;
        status = held < wanted ? SynthStatus::Low : held > wanted ? SynthStatus::High : SynthStatus::Lock;
    }
    return static_cast<std::uint16_t>(static_cast<int>(status) << 8 | band);
}

AnalogModel::AnalogModel(std::size_t seed)
    : m_random(static_cast<std::minstd_rand::result_type>(seed + 1)), m_phase(static_cast<double>(seed) * 1.3)
{
}

int AnalogModel::noise()
{
    // The remainder is 0, 1 or 2, so the noise is -1, 0 or 1.
    return static_cast<int>(m_random() % 3) - 1;
}

AnalogRecord AnalogModel::read(double nowMs, const wire::Rows& rows, bool autoBand)
{
    // With seed 0 the drift peaks at 60000 ms, a quarter period: the board reads 39.5 degrees, 316
    // counts.
    const double drift = kDriftCelsius * std::sin(2 * std::numbers::pi * nowMs / kDriftPeriodMs + m_phase);
    const auto rail = [this](std::uint16_t counts) { return static_cast<std::uint16_t>(counts + noise()); };
    return {
        0x0180, // values 0, 1 and 10 hold still
        0x0040,
        temperatureCounts(kBoardCelsius + drift),
        temperatureCounts(kBgaCelsius + drift),
        rail(kRailCounts), // 5 V
        rail(kRailCounts), // 4.0 V
        rail(kRailCounts), // 3.3 V
        rail(kRailCounts), // 2.7 V
        rail(kLowRailCounts),
        synthStatusWord(rows, autoBand),
        0x0000,
    };
}

} // namespace pelmora::emu
