// SPDX-License-Identifier: MIT
#include "chip/analog_readout.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pelmora::test {
namespace {

// A readout by the caption it is shown under.
const AnalogReadout& readout(std::string_view label)
{
    // The reference returned must outlive this loop, so analogReadouts() has to give a view of
    // lasting storage, not a container by value.
    for (const AnalogReadout& r : analogReadouts())
        if (r.label == label)
            return r;
    throw std::out_of_range("no readout");
}

TEST(AnalogReadout, ScalesRawCountsAndFormatsThem)
{
    // Each rail has its own scale: 245 counts are 5.00 V on "5" but 4.00 V on "4.0", while "1.5"
    // reaches its nominal at 146. 490 counts on "5" show 10.00 V, so readings are not capped at
    // the nominal. The board temperature takes 8 counts per degree: 1016 / 8 = 127.
    const struct {
        const char* label;
        std::uint16_t raw;
        const char* text;
    } cases[] = {
        {"Board", 200, "25 C"}, {"Board", 1016, "127 C"}, {"BGA", 0, "0 C"},      {"5", 245, "5.00 V"},
        {"5", 490, "10.00 V"},  {"5", 0, "0.00 V"},       {"4.0", 245, "4.00 V"}, {"3.3", 244, "3.29 V"},
        {"2.7", 245, "2.70 V"}, {"1.5", 117, "1.20 V"},   {"1.5", 146, "1.50 V"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readout(c.label).text(c.raw), c.text) << c.label << " " << c.raw;
}

TEST(AnalogReadout, SevenReadoutsFromValuesTwoToEight)
{
    const auto readouts = analogReadouts();
    ASSERT_EQ(readouts.size(), 7U);
    for (std::size_t i = 0; i < readouts.size(); ++i)
        EXPECT_EQ(readouts[i].recordIndex, i + 2);
}

// The rails' labels are their nominal voltages; the plot shows each as its
// distance from that.
TEST(AnalogReadout, ARailsValueReadsAsPerCentFromItsNominal)
{
    const struct {
        const char* label;
        double volts;
        double percent;
    } cases[] = {
        {"5", 5.0, 0},   {"5", 5.25, 5},  {"4.0", 4.0, 0},    {"3.3", 3.3, 0},
        {"2.7", 2.7, 0}, {"1.5", 1.5, 0}, {"1.5", 1.425, -5}, {"1.5", 1.2, -20},
    };
    for (const auto& c : cases) {
        const AnalogReadout& rail = readout(c.label);
        // The comparison is exact, so the nominal must be the float nearest to the label; 3.3 held
        // as a double would not equal it.
        EXPECT_EQ(rail.nominal, std::stof(rail.label)) << rail.label;
        // For example, (1.425 - 1.5) / 1.5 is -5 per cent; the tolerance absorbs the rounding of a
        // nominal such as 3.3.
        EXPECT_NEAR(rail.percentFromNominal(c.volts), c.percent, 1e-5) << c.label << " " << c.volts;
    }
}

TEST(SynthStatus, BandInTheLowByteStatusInTheHighByteLightsAtMostOneLamp)
{
    // High byte 0 lights Low, 1 Lock and 3 High, whereas 2 and 0xFF light nothing. The band takes
    // the whole low byte, so 0x03FF reads as band 255.
    const struct {
        std::uint16_t value9;
        int band;
        std::optional<SynthLamp> lit;
    } cases[] = {
        {0x0105, 5, SynthLamp::Lock},   {0x0203, 3, std::nullopt}, {0x0007, 7, SynthLamp::Low},
        {0x03FF, 255, SynthLamp::High}, {0xFF00, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        ADRecord record{};
        record[kSynthRecordValue] = c.value9;
        EXPECT_EQ(synthBandOf(record), c.band);
        EXPECT_EQ(litSynthLamp(synthStatusOf(record)), c.lit) << std::hex << c.value9;
    }
}

} // namespace
} // namespace pelmora::test
