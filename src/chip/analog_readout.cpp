// SPDX-License-Identifier: MIT
#include "analog_readout.h"

#include "base/text_format.h"

#include <cstdlib>

namespace pelmora {
namespace {

// Turns the raw counts of an analog record into panel numbers and text through one table of
// scales, and decodes the synthesizer value into a band and a lamp. The unrounded reading() is
// what text(), value() and analogValuesOf() start from. The table's order is also the order of
// AnalogValues::readouts.
constexpr AnalogReadout kReadouts[] = {
    {2, 1016, 127.0F, 0, "C", "Temperature", "Board", 0.0F},
    {3, 1016, 127.0F, 0, "C", "Temperature", "BGA", 0.0F},
    {4, 245, 5.0F, 2, "V", "Power", "5", 5.0F},
    {5, 245, 4.0F, 2, "V", "Power", "4.0", 4.0F},
    {6, 245, 3.3F, 2, "V", "Power", "3.3", 3.3F},
    {7, 245, 2.7F, 2, "V", "Power", "2.7", 2.7F},
    // The rail labelled 1.5 is scaled by 1.2 V per 117 counts.
    {8, 117, 1.2F, 2, "V", "Power", "1.5", 1.5F},
};

float scaled(const AnalogReadout& readout, std::uint16_t raw)
{
    // 200 counts on the Board row give 200 / 1016 * 127 = 25. Counts above rawFullScale are not
    // clamped and read above fullScale.
    const float ratio = static_cast<float>(raw) / static_cast<float>(readout.rawFullScale);
    return readout.fullScale * ratio;
}

} // namespace

double AnalogReadout::value(std::uint16_t raw) const
{
    // Read back from the text, so the number is exactly the one shown.
    return std::strtod(strprintf("%.*f", decimals, reading(raw)).c_str(), nullptr);
}

double AnalogReadout::reading(std::uint16_t raw) const
{
    return static_cast<double>(scaled(*this, raw));
}

std::string AnalogReadout::text(std::uint16_t raw) const
{
    return formatted(reading(raw));
}

std::string AnalogReadout::formatted(double shown) const
{
    return strprintf("%.*f %s", decimals, shown, unit);
}

double AnalogReadout::percentFromNominal(double shown) const
{
    // Only for rails: a temperature's nominal is 0 and would be the divisor. 4.75 V on the 5 V
    // rail gives -5.
    const auto design = static_cast<double>(nominal);
    return (shown - design) / design * 100;
}

std::span<const AnalogReadout, kReadoutCount> analogReadouts()
{
    return std::span<const AnalogReadout, kReadoutCount>(kReadouts);
}

std::optional<SynthLamp> litSynthLamp(std::uint8_t status)
{
    switch (status) {
    case 0:
        return SynthLamp::Low;
    case 1:
        return SynthLamp::Lock;
    case 3:
        return SynthLamp::High;
    // Status 2 and everything above 3 light no lamp.
    default:
        return std::nullopt;
    }
}

const char* synthLampName(SynthLamp lamp)
{
    switch (lamp) {
    case SynthLamp::Low:
        return "Low";
    case SynthLamp::Lock:
        return "Lock";
    case SynthLamp::High:
        return "High";
    }
    return "";
}

AnalogValues analogValuesOf(const ADRecord& record)
{
    AnalogValues values;
    const auto readouts = analogReadouts();
    for (std::size_t i = 0; i < readouts.size(); ++i)
        values.readouts[i] = readouts[i].reading(record[readouts[i].recordIndex]);
    // Band and status share one record value: 0x0105 gives band 5 and status 1, which lights Lock.
    values.band = synthBandOf(record);
    values.lock = litSynthLamp(synthStatusOf(record));
    return values;
}

} // namespace pelmora
