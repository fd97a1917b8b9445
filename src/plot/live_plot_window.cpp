// SPDX-License-Identifier: MIT
#include "plot/live_plot_window.h"

#include "chip/analog_readout.h"
#include "hid/clock.h"
#include "plot/lock_marker_view.h"
#include "telemetry/analog_history.h"
#include "telemetry/plot_points.h"

#include <QChart>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace pelmora {
namespace {

constexpr std::size_t kTemperatureChart = 0;
constexpr std::size_t kRailChart = 1;
constexpr std::size_t kBandColumn = kReadoutCount;
constexpr std::size_t kLockColumn = kReadoutCount + 1;
constexpr ChipType kBoards[] = {eCT_RX, eCT_TX};
constexpr double kRailAxisVolts = 6.0;
constexpr double kTemperatureStep = 5.0; // the temperature axis ends on multiples of it
constexpr int kTransmitterLighter = 160; // percent

// One colour per readout, the transmitter's lighter. Thin solid lines: dashed
// or wide ones cost the stroker many times more on every repaint.
const QColor kReadoutColours[kReadoutCount] = {
    QColor(0xE6, 0x7E, 0x22), QColor(0xC0, 0x39, 0x2B), QColor(0x29, 0x80, 0xB9), QColor(0x27, 0xAE, 0x60),
    QColor(0x8E, 0x44, 0xAD), QColor(0x7F, 0x55, 0x39), QColor(0x16, 0xA0, 0x85),
};

QString boardName(ChipType chip)
{
    return chip == eCT_RX ? QStringLiteral("Rx") : QStringLiteral("Tx");
}

std::size_t slot(ChipType chip)
{
    return chip == eCT_RX ? 0 : 1;
}

// The lamp colours of the panels' "Synth Status".
QColor lockColour(const std::optional<SynthLamp>& lock)
{
    if (!lock)
        return Qt::gray;
    switch (*lock) {
    case SynthLamp::Low:
        return Qt::blue;
    case SynthLamp::Lock:
        return QColor(0x00, 0x99, 0x00);
    case SynthLamp::High:
        return Qt::red;
    }
    return Qt::gray;
}

QString lockName(const std::optional<SynthLamp>& lock)
{
    return QString::fromLatin1(lock ? synthLampName(*lock) : "none");
}

void setTextIfChanged(QLabel& label, const QString& text)
{
    if (label.text() != text)
        label.setText(text);
}

constexpr double kMsPerMinute = 60'000.0;

qreal minutesBefore(std::int64_t unixMs, std::int64_t newest)
{
    return static_cast<qreal>(unixMs - newest) / kMsPerMinute;
}

QString clockText(std::int64_t unixMs)
{
    return QDateTime::fromMSecsSinceEpoch(unixMs).toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

LivePlotWindow::LivePlotWindow(const AnalogHistory& history, const Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window), m_history(history), m_clock(clock)
{
    setWindowTitle(QStringLiteral("Live Plot"));
    auto* layout = new QVBoxLayout(this);
    m_charts[kTemperatureChart] =
        makeChart(QStringLiteral("Temperatures (Rx dark, Tx light)"), QStringLiteral("\u00B0C"));
    m_charts[kRailChart] = makeChart(QStringLiteral("Power rails (Rx dark, Tx light)"), QStringLiteral("V"));
    m_charts[kRailChart].values->setRange(0, kRailAxisVolts);
    m_charts[kRailChart].values->setTickCount(7);
    for (std::size_t i = 0; i < m_charts.size(); ++i) {
        m_views[i] = new LockMarkerView(m_charts[i].chart, this);
        m_views[i]->setAccessibleName(m_charts[i].chart->title());
        m_views[i]->setMinimumHeight(220);
        layout->addWidget(m_views[i], 1);
    }
    for (const ChipType chip : kBoards)
        for (std::size_t readout = 0; readout < kReadoutCount; ++readout)
            addSeries(chip, readout);

    auto* grid = new QGridLayout;
    const auto readouts = analogReadouts();
    for (std::size_t column = 0; column < kColumns; ++column) {
        const QString caption = column < kReadoutCount  ? QString::fromLatin1(readouts[column].label)
                                : column == kBandColumn ? QStringLiteral("Band")
                                                        : QStringLiteral("Synth Status");
        grid->addWidget(new QLabel(caption, this), 0, static_cast<int>(column) + 1, Qt::AlignRight);
    }
    for (const ChipType chip : kBoards) {
        const int row = static_cast<int>(slot(chip)) + 1;
        grid->addWidget(new QLabel(boardName(chip), this), row, 0);
        for (std::size_t column = 0; column < kColumns; ++column) {
            auto* value = new QLabel(this);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The name follows the text; the caption is the description.
            const QString caption =
                column < kReadoutCount
                    ? QStringLiteral("%1 %2").arg(QString::fromLatin1(readouts[column].group),
                                                  QString::fromLatin1(readouts[column].label))
                : column == kBandColumn ? QStringLiteral("Band")
                                        : QStringLiteral("Synth Status");
            value->setAccessibleDescription(boardName(chip) + ' ' + caption);
            m_current[slot(chip)][column] = value;
            grid->addWidget(value, row, static_cast<int>(column) + 1);
        }
    }
    layout->addLayout(grid);
    m_lastChange = new QLabel(this);
    m_lastChange->setAccessibleDescription(QStringLiteral("Last lock change"));
    layout->addWidget(m_lastChange);
    resize(900, 640);
}

LivePlotWindow::Chart LivePlotWindow::makeChart(const QString& title, const QString& unit)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignRight);
    // Minutes before the newest record: a fixed range, so a redraw moves the
    // points but never re-lays the axis out.
    auto* time = new QValueAxis;
    time->setRange(-static_cast<double>(AnalogHistory::kSpanMs) / kMsPerMinute, 0);
    time->setTickCount(11);
    time->setLabelFormat(QStringLiteral("%.0f"));
    time->setTitleText(QStringLiteral("minutes ago"));
    chart->addAxis(time, Qt::AlignBottom);
    auto* values = new QValueAxis;
    values->setTitleText(unit);
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(values, Qt::AlignLeft);
    return {chart, time, values};
}

void LivePlotWindow::addSeries(ChipType chip, std::size_t readout)
{
    const AnalogReadout& shown = analogReadouts()[readout];
    const Chart& target = m_charts[readout < kTemperatureReadouts ? kTemperatureChart : kRailChart];
    auto* series = new QLineSeries;
    series->setName(readout < kTemperatureReadouts
                        ? QString::fromLatin1(shown.label)
                        : QStringLiteral("%1 %2").arg(QString::fromLatin1(shown.label), QString::fromLatin1(shown.unit)));
    const QColor colour = kReadoutColours[readout];
    series->setPen(QPen(chip == eCT_RX ? colour : colour.lighter(kTransmitterLighter), 0));
    target.chart->addSeries(series);
    series->attachAxis(target.time);
    series->attachAxis(target.values);
    // One legend entry per readout: the title says which line is which board.
    if (chip == eCT_TX)
        target.chart->legend()->markers(series).front()->setVisible(false);
    m_series[slot(chip)][readout] = series;
}

QLabel* LivePlotWindow::currentValue(ChipType chip, std::size_t column) const
{
    return m_current[slot(chip)][column];
}

void LivePlotWindow::historyChanged()
{
    if (!isVisible())
        return;
    if (m_lastRedrawMs && m_clock.nowMs() - *m_lastRedrawMs < kRedrawPeriodMs)
        return;
    redraw();
}

void LivePlotWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    redraw();
}

void LivePlotWindow::redraw()
{
    m_lastRedrawMs = m_clock.nowMs();
    ++m_redraws;
    const std::int64_t newest = m_history.newestUnixMs();
    double lowest = INFINITY;
    double highest = -INFINITY;
    for (const ChipType chip : kBoards) {
        const auto& samples = m_history.samples(chip);
        for (std::size_t readout = 0; readout < kReadoutCount; ++readout) {
            QList<QPointF> points;
            for (const PlotPoint& p : plotPoints(samples, readout, kMaxBuckets)) {
                points.append(QPointF(minutesBefore(p.unixMs, newest), static_cast<qreal>(p.value)));
                if (readout < kTemperatureReadouts) {
                    lowest = std::min(lowest, p.value);
                    highest = std::max(highest, p.value);
                }
            }
            m_series[slot(chip)][readout]->replace(points);
        }
    }
    if (lowest <= highest) {
        const double from = std::floor((lowest - 1) / kTemperatureStep) * kTemperatureStep;
        const double to = std::ceil((highest + 1) / kTemperatureStep) * kTemperatureStep;
        QValueAxis& axis = *m_charts[kTemperatureChart].values;
        if (axis.min() != from || axis.max() != to) {
            axis.setRange(from, to);
            axis.setTickCount(static_cast<int>(std::lround((to - from) / kTemperatureStep)) + 1);
        }
    }
    showCurrentValues();
    showMarkers(newest);
}

void LivePlotWindow::showCurrentValues()
{
    const auto readouts = analogReadouts();
    for (const ChipType chip : kBoards) {
        const auto& samples = m_history.samples(chip);
        if (samples.empty())
            continue;
        const AnalogValues& values = samples.back().values;
        auto& labels = m_current[slot(chip)];
        for (std::size_t readout = 0; readout < kReadoutCount; ++readout)
            setTextIfChanged(*labels[readout],
                             QString::fromStdString(readouts[readout].formatted(values.readouts[readout])));
        setTextIfChanged(*labels[kBandColumn], QString::number(values.band));
        setTextIfChanged(*labels[kLockColumn], lockName(values.lock));
    }
}

void LivePlotWindow::showMarkers(std::int64_t newest)
{
    std::vector<LockMarkerView::Marker> markers;
    for (const AnalogHistory::LockChange& change : m_history.lockChanges())
        markers.push_back({minutesBefore(change.unixMs, newest), lockColour(change.lock),
                           boardName(change.chip) + ' ' + lockName(change.lock)});
    for (LockMarkerView* view : m_views)
        view->setMarkers(markers);
    if (m_history.lockChanges().empty())
        return;
    const AnalogHistory::LockChange& last = m_history.lockChanges().back();
    setTextIfChanged(*m_lastChange,
                     QStringLiteral("Last lock change: %1 %2 at %3")
                         .arg(boardName(last.chip), lockName(last.lock), clockText(last.unixMs)));
}

} // namespace pelmora
