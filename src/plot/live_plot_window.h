// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "chip/analog_readout.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class QLabel;

namespace pelmora {

class AnalogHistory;
class Clock;
class StripChart;

// Both boards' temperatures, and their rails as per cent from nominal, over
// the last ten minutes, with every change of lock state marked on the time
// axis, a tick beside them for every change sent to a chip (its source and
// fields in a tool tip), and the current values (degrees, volts) as text. It draws what the
// history gained, every five seconds at most on the session clock, and only
// while shown.
class LivePlotWindow final : public QWidget {
    Q_OBJECT

public:
    // A redraw costs most of a poll tick's work; every five seconds keeps the plot
    // under a tenth of the ticks' cost (docs/performance.md).
    static constexpr double kRedrawPeriodMs = 5000;

    LivePlotWindow(const AnalogHistory& history, const Clock& clock, QWidget* parent = nullptr);

    // The history has a new sample.
    void historyChanged();

    // Times the window has drawn the history.
    [[nodiscard]] int redrawCount() const { return m_redraws; }
    // The current value of a board's readout (0 to 6), its band (7) or its lock state (8).
    [[nodiscard]] QLabel* currentValue(ChipType chip, std::size_t column) const;
    // The temperatures (0) and the rails (1); a chart's lines are the receiver's, then the transmitter's.
    [[nodiscard]] const StripChart& chart(std::size_t index) const { return *m_charts[index]; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    static constexpr std::size_t kColumns = 9;

    // Hands the charts what the history gained since the last redraw.
    void redraw();
    void showCurrentValues();
    void showLastChange();
    void showLastSent();

    const AnalogHistory& m_history;
    const Clock& m_clock;
    std::array<StripChart*, 2> m_charts{};        // temperatures, rails
    std::array<std::int64_t, 2> m_drawnUntilMs{}; // per board: the newest sample drawn
    std::array<std::array<QLabel*, kColumns>, 2> m_current{};
    std::array<std::array<std::optional<double>, kReadoutCount>, 2> m_shownReadouts{}; // per board
    QLabel* m_lastChange = nullptr;
    QLabel* m_lastSent = nullptr;
    std::size_t m_sentDrawn = 0; // of the history's sent changes
    std::optional<double> m_lastRedrawMs;
    int m_redraws = 0;
};

} // namespace pelmora
