// SPDX-License-Identifier: MIT
#pragma once

#include "link/protocol.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class QChart;
class QLabel;
class QLineSeries;
class QValueAxis;

namespace pelmora {

class AnalogHistory;
class Clock;
class LockMarkerView;

// Both boards' temperatures and rails over the last ten minutes, with every
// change of lock state marked on the time axis and the current values as
// text. It draws from the history it is given, every two seconds at most on
// the session clock, and only while shown.
class LivePlotWindow final : public QWidget {
    Q_OBJECT

public:
    // A redraw costs Qt Charts a fixed few milliseconds: once a second added a
    // fifth to a poll tick, every two seconds a tenth (docs/performance.md).
    static constexpr double kRedrawPeriodMs = 2000;
    // Runs of samples per series, each drawn as its low and high point: four
    // seconds each over ten minutes, every spike kept, at a bounded cost.
    static constexpr std::size_t kMaxBuckets = 150;

    LivePlotWindow(const AnalogHistory& history, const Clock& clock, QWidget* parent = nullptr);

    // The history has a new sample.
    void historyChanged();

    // Times the window has drawn the history.
    [[nodiscard]] int redrawCount() const { return m_redraws; }
    // The current value of a board's readout (0 to 6), its band (7) or its lock state (8).
    [[nodiscard]] QLabel* currentValue(ChipType chip, std::size_t column) const;
    [[nodiscard]] const LockMarkerView& markerView(std::size_t chart) const { return *m_views[chart]; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    static constexpr std::size_t kColumns = 9;
    struct Chart {
        QChart* chart;
        QValueAxis* time;
        QValueAxis* values;
    };

    [[nodiscard]] Chart makeChart(const QString& title, const QString& unit);
    void addSeries(ChipType chip, std::size_t readout);
    void redraw();
    void showCurrentValues();
    void showMarkers(std::int64_t newest);

    const AnalogHistory& m_history;
    const Clock& m_clock;
    std::array<Chart, 2> m_charts{};          // temperatures, rails
    std::array<LockMarkerView*, 2> m_views{}; // the same order
    std::array<std::array<QLineSeries*, 7>, 2> m_series{};
    std::array<std::array<QLabel*, kColumns>, 2> m_current{};
    QLabel* m_lastChange = nullptr;
    std::optional<double> m_lastRedrawMs;
    int m_redraws = 0;
};

} // namespace pelmora
