// SPDX-License-Identifier: MIT
#include "plot/live_plot_window.h"

#include "base/clock.h"
#include "plot/strip_chart.h"
#include "telemetry/analog_history.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

// Puts one sample per board into a history and checks what a plot window built on it draws and
// prints. All rails start at nominal and a single one is lowered, so exactly one line may leave
// zero.
constexpr std::size_t kRailChart = 1;
constexpr std::size_t kFiveVolts = 2; // readouts: the temperatures, then 5, 4.0, 3.3, 2.7 and 1.5 V
constexpr std::size_t kLowRail = 6;

// A board's sample with its rails at nominal.
TelemetrySample nominalSample(ChipType chip, std::int64_t unixMs)
{
    TelemetrySample sample{unixMs, chip, {}};
    // Readouts below kTemperatureReadouts are temperatures and get a fixed 40; the rest take their
    // nominal from the readout table.
    for (std::size_t r = 0; r < kReadoutCount; ++r)
        sample.values.readouts[r] = r < kTemperatureReadouts ? 40 : analogReadouts()[r].nominal;
    return sample;
}

TEST(LivePlot, RailsArePlottedAsPerCentFromTheirNominalAndShownInVolts)
{
    AnalogHistory history;
    const std::int64_t t = 1'765'000'000'000;
    TelemetrySample drooping = nominalSample(eCT_RX, t);
    drooping.values.readouts[kLowRail] = 1.425; // 5 % low
    history.add(drooping);
    history.add(nominalSample(eCT_TX, t));
    VirtualClock clock;
    LivePlotWindow plot(history, clock);
    plot.show();

    const StripChart& rails = plot.chart(kRailChart);
    std::vector<std::string> legend;
    for (const StripChart::Line& line : rails.lines())
        if (line.inLegend)
            legend.push_back(line.name.toStdString());
    EXPECT_EQ(legend,
              (std::vector<std::string>{"5 V rail", "4.0 V rail", "3.3 V rail", "2.7 V rail", "1.5 V rail"}));
    // The receiver's lines come first, one per rail in the legend's order: its 1.5 V rail is the fifth.
    const auto plottedAt = [&](std::size_t line) { return rails.points(line).back().value; };
    // 1.425 V of 1.5 V is 0.95 of nominal, hence -5; the other lines must lie at 0.
    for (std::size_t line = 0; line < rails.lines().size(); ++line)
        EXPECT_NEAR(plottedAt(line), line == 4 ? -5 : 0, 1e-4) << line;
    EXPECT_LT(rails.valueLow(), -5) << "the droop is inside the axis";
    EXPECT_EQ(rails.valueHigh(), -rails.valueLow()) << "and the axis is centred on nominal";

    // The labels show volts with two decimals, not the per cent of the chart.
    EXPECT_EQ(plot.currentValue(eCT_RX, kLowRail)->text(), "1.43 V");
    EXPECT_EQ(plot.currentValue(eCT_RX, kFiveVolts)->text(), "5.00 V");
    EXPECT_EQ(plot.currentValue(eCT_TX, kLowRail)->text(), "1.50 V");
}

} // namespace
} // namespace pelmora::test
