// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pelmora {

// One analog value as a panel shows it: a raw A/D count scaled so that
// rawFullScale reads fullScale, printed with `decimals` and its unit
// ("25 C", "4.98 V"). `group` and `label` are the captions it is shown
// under; a rail's label is its nominal voltage.
struct AnalogReadout {
    std::size_t recordIndex; // value of the ADRecord
    std::uint16_t rawFullScale;
    float fullScale;
    int decimals;
    const char* unit; // "C" or "V"
    const char* group;
    const char* label;
    float nominal; // a rail's voltage by design; 0 for a temperature

    // The value as shown, rounded to `decimals`. Single-precision
    // arithmetic, as the readout has always been computed.
    [[nodiscard]] double value(std::uint16_t raw) const;
    // The same before rounding, for logs that keep more digits than the panel shows.
    [[nodiscard]] double reading(std::uint16_t raw) const;
    [[nodiscard]] std::string text(std::uint16_t raw) const;
    // A value as text shows it.
    [[nodiscard]] std::string formatted(double value) const;
    // How far a rail's value is from its nominal, in per cent of it.
    [[nodiscard]] double percentFromNominal(double value) const;
};

// The seven readouts both panels show: temperatures first, then the rails.
inline constexpr std::size_t kReadoutCount = 7;
[[nodiscard]] std::span<const AnalogReadout, kReadoutCount> analogReadouts();
inline constexpr std::size_t kTemperatureReadouts = 2;

// Value 9 of the record: the synthesizer band in the low byte, its status
// code in the high byte.
inline constexpr std::size_t kSynthRecordValue = 9;
[[nodiscard]] constexpr int synthBandOf(const ADRecord& record)
{
    return record[kSynthRecordValue] & 0xFF;
}
[[nodiscard]] constexpr std::uint8_t synthStatusOf(const ADRecord& record)
{
    return static_cast<std::uint8_t>(record[kSynthRecordValue] >> 8);
}

// The "Synth Status" lamps; a status lights one of them or none.
enum class SynthLamp { Low, Lock, High };
[[nodiscard]] std::optional<SynthLamp> litSynthLamp(std::uint8_t status);
[[nodiscard]] const char* synthLampName(SynthLamp lamp);

// One record as the values the panels show: the readouts in analogReadouts()
// order (degrees Celsius, then volts), the band and the lit lamp, if any.
struct AnalogValues {
    std::array<double, kReadoutCount> readouts{}; // unrounded readings
    int band = 0;
    std::optional<SynthLamp> lock;

    bool operator==(const AnalogValues&) const = default;
};
[[nodiscard]] AnalogValues analogValuesOf(const ADRecord& record);

} // namespace pelmora
