// SPDX-License-Identifier: MIT
#include "plot/live_plot_window.h"

#include "base/clock.h"
#include "chip/analog_readout.h"
#include "plot/strip_chart.h"
#include "telemetry/analog_history.h"
#include "ui/screen_fit.h"
#include "widgets/cached_text_label.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace pelmora {
namespace {

// Draws both boards' analog history as two strip charts, above a grid of current values and two
// lines for the last lock change and the last change sent. While the window is visible,
// historyChanged leads to redraw at a limited rate, and redraw adds only what is not yet drawn.
// How far drawing has come is kept in m_drawnUntilMs for each board and in m_sentDrawn; showEvent
// resets both and starts again. A readout's index selects its chart, line, colour and column, so
// the helpers here all depend on the order of analogReadouts().
constexpr std::size_t kTemperatureChart = 0;
constexpr std::size_t kRailChart = 1;
// Columns below kReadoutCount are the readouts themselves; band and lock follow them.
constexpr std::size_t kBandColumn = kReadoutCount;
constexpr std::size_t kLockColumn = kReadoutCount + 1;
// Receiver first, as in slot(); linesOf relies on this order to agree with lineOf.
constexpr ChipType kBoards[] = {eCT_RX, eCT_TX};
// Widens to whole 5 degrees around the points.
constexpr StripChart::ValueAxis kTemperatureAxis{20, 50, 5, StripChart::Fit::WholeSteps};
// Every rail as per cent from its nominal on one axis: a droop of a few per
// cent on any rail is as plain as on any other.
constexpr StripChart::ValueAxis kRailAxis{-2, 2, 1, StripChart::Fit::AroundZero};
// A factor for QColor::lighter, where 100 would leave the colour as it is.
constexpr int kTransmitterLighter = 160; // percent
constexpr QSize kPreferredSize(900, 640);
const QColor kSentColour(0x55, 0x55, 0x55); // a change's tick: neither board's nor a lock's colour

// One colour per readout, the transmitter's lighter.
const QColor kReadoutColours[kReadoutCount] = {
    QColor(0xE6, 0x7E, 0x22), QColor(0xC0, 0x39, 0x2B), QColor(0x29, 0x80, 0xB9), QColor(0x27, 0xAE, 0x60),
    QColor(0x8E, 0x44, 0xAD), QColor(0x7F, 0x55, 0x39), QColor(0x16, 0xA0, 0x85),
};

QString boardName(ChipType chip)
{
    return chip == eCT_RX ? QStringLiteral("Rx") : QStringLiteral("Tx");
}

// The board's index in the per-board arrays; its row in the grid is one more, below the captions.
std::size_t slot(ChipType chip)
{
    return chip == eCT_RX ? 0 : 1;
}

// Holds only while the temperatures come before the rails in analogReadouts().
std::size_t chartOf(std::size_t readout)
{
    return readout < kTemperatureReadouts ? kTemperatureChart : kRailChart;
}

// A chart's lines: the receiver's readouts, then the transmitter's.
std::size_t lineOf(ChipType chip, std::size_t readout)
{
    // With two temperatures among seven readouts, for example, readout 3 is a rail, so perBoard is
    // 5 and first is 2. The receiver's line is 0 * 5 + 3 - 2 = 1 and the transmitter's is 1 * 5 +
    // 3 - 2 = 6.
    const std::size_t perBoard =
        chartOf(readout) == kTemperatureChart ? kTemperatureReadouts : kReadoutCount - kTemperatureReadouts;
    const std::size_t first = chartOf(readout) == kTemperatureChart ? 0 : kTemperatureReadouts;
    return slot(chip) * perBoard + readout - first;
}

// Lines are added board by board and, within a board, by readout. lineOf computes positions in
// this same order, so a change to one needs the same change in the other, or points land on the
// wrong line.
std::vector<StripChart::Line> linesOf(std::size_t chart)
{
    const auto readouts = analogReadouts();
    std::vector<StripChart::Line> lines;
    for (const ChipType chip : kBoards)
        for (std::size_t readout = 0; readout < kReadoutCount; ++readout) {
            if (chartOf(readout) != chart)
                continue;
            const AnalogReadout& shown = readouts[readout];
            const QString name = chart == kTemperatureChart ? QString::fromLatin1(shown.label)
                                                            : QStringLiteral("%1 %2 rail")
                                                                  .arg(QString::fromLatin1(shown.label),
                                                                       QString::fromLatin1(shown.unit));
            const QColor colour = kReadoutColours[readout];
            // One legend entry per readout: the title says which line is which board.
            lines.push_back(
                {name, chip == eCT_RX ? colour : colour.lighter(kTransmitterLighter), chip == eCT_RX});
        }
    return lines;
}

// A readout as its chart draws it: a temperature as it is, a rail as per cent from its nominal.
double plotted(std::size_t readout, double value)
{
    // Only the charts use per cent; the grid of current values shows the rail's own reading.
    return chartOf(readout) == kRailChart ? analogReadouts()[readout].percentFromNominal(value) : value;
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
    // Reached only by a value outside the three named ones.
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

// The widest text a column of current values can show.
int widestText(const QFontMetrics& metrics, std::size_t column)
{
    // Full scale below zero adds a minus sign to the largest reading, so the label has room for
    // both.
    if (column < kReadoutCount) {
        const AnalogReadout& readout = analogReadouts()[column];
        return metrics.horizontalAdvance(QString::fromStdString(readout.formatted(-readout.fullScale)));
    }
    // Leaves room for three digits.
    if (column == kBandColumn)
        return metrics.horizontalAdvance(QStringLiteral("888"));
    // Starts from the text for no lock and widens to the longest lamp name.
    int widest = metrics.horizontalAdvance(lockName(std::nullopt));
    for (const SynthLamp lock : {SynthLamp::Low, SynthLamp::Lock, SynthLamp::High})
        widest = std::max(widest, metrics.horizontalAdvance(lockName(lock)));
    return widest;
}

QString clockText(std::int64_t unixMs)
{
    // Gives local time, as QDateTime does here by default.
    return QDateTime::fromMSecsSinceEpoch(unixMs).toString(QStringLiteral("hh:mm:ss"));
}

// "Rx panel at 12:01:02: ifAtten 0 -> 3"
QString sentText(const AnalogHistory::SentChange& change)
{
    // All four values go in with one call, so a "%1" inside the source or the change's text stays
    // as it is.
    return QStringLiteral("%1 %2 at %3: %4")
        .arg(boardName(change.chip), QString::fromStdString(change.source), clockText(change.unixMs),
             QString::fromStdString(change.what));
}

} // namespace

LivePlotWindow::LivePlotWindow(const AnalogHistory& history, const Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window), m_history(history), m_clock(clock)
{
    setWindowTitle(QStringLiteral("Live Plot"));
    auto* layout = new QVBoxLayout(this);
    // Both charts cover the history's whole span, so the same moment falls at the same place in
    // each time range.
    m_charts[kTemperatureChart] =
        new StripChart(QStringLiteral("Temperatures (Rx dark, Tx light)"), QStringLiteral("\u00B0C"),
                       kTemperatureAxis, linesOf(kTemperatureChart), AnalogHistory::kSpanMs, this);
    m_charts[kRailChart] =
        new StripChart(QStringLiteral("Power rails, per cent from nominal (Rx dark, Tx light)"),
                       QStringLiteral("%"), kRailAxis, linesOf(kRailChart), AnalogHistory::kSpanMs, this);
    // The charts share the spare height equally; the grid and the two lines below are added
    // without a stretch of their own.
    for (StripChart* chart : m_charts)
        layout->addWidget(chart, 1);

    auto* grid = new QGridLayout;
    const auto readouts = analogReadouts();
    // Row 0 holds the captions and column 0 the boards' names, so every value column is shifted by
    // one.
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
            auto* value = new CachedTextLabel(this);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A fixed size: a new value repaints the label and never lays the window out again.
            value->setFixedSize(widestText(value->fontMetrics(), column), value->fontMetrics().height());
            // The name follows the text; the caption is the description.
            const QString caption =
                column < kReadoutCount
                    ? QStringLiteral("%1 %2").arg(QString::fromLatin1(readouts[column].group),
                                                  QString::fromLatin1(readouts[column].label))
                : column == kBandColumn ? QStringLiteral("Band")
                                        : QStringLiteral("Synth Status");
            value->setAccessibleDescription(boardName(chip) + ' ' + caption);
            // The label belongs to the window; this pointer is how showCurrentValues and
            // currentValue reach it.
            m_current[slot(chip)][column] = value;
            grid->addWidget(value, row, static_cast<int>(column) + 1);
        }
    }
    layout->addLayout(grid);
    // Stays empty until the history has a lock change to show.
    m_lastChange = new QLabel(this);
    m_lastChange->setAccessibleDescription(QStringLiteral("Last lock change"));
    layout->addWidget(m_lastChange);
    m_lastSent = new QLabel(this);
    m_lastSent->setAccessibleDescription(QStringLiteral("Last change sent"));
    layout->addWidget(m_lastSent);
    // As large as asked where the screen has room, never larger than the room.
    resize(kPreferredSize.boundedTo(screen()->availableGeometry().size().shrunkBy(frameMargins(*this))));
}

QLabel* LivePlotWindow::currentValue(ChipType chip, std::size_t column) const
{
    // The column is not checked: it has to be below kColumns, with kBandColumn and kLockColumn for
    // the last two.
    return m_current[slot(chip)][column];
}

void LivePlotWindow::historyChanged()
{
    // Nothing is lost by returning here, since showEvent draws the whole history again.
    if (!isVisible())
        return;
    // Limits how often the charts are redrawn. The first call passes because no time is set yet,
    // and samples skipped here are drawn by the next redraw, which takes everything after
    // m_drawnUntilMs.
    if (m_lastRedrawMs && m_clock.nowMs() - *m_lastRedrawMs < kRedrawPeriodMs)
        return;
    redraw();
}

void LivePlotWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Nothing was drawn while hidden: start again from the whole history.
    for (StripChart* chart : m_charts)
        chart->clear();
    // Lies before any real time stamp, so every sample and lock change still kept counts as new.
    m_drawnUntilMs.fill(std::numeric_limits<std::int64_t>::min());
    m_sentDrawn = 0;
    // Called directly, so a window just shown does not wait for the redraw period.
    redraw();
}

void LivePlotWindow::redraw()
{
    m_lastRedrawMs = m_clock.nowMs();
    ++m_redraws;
    // A lock change comes with its board's sample: those after the drawn ones are new.
    for (const AnalogHistory::LockChange& change : m_history.lockChanges())
        if (change.unixMs > m_drawnUntilMs[slot(change.chip)])
            for (StripChart* chart : m_charts)
                chart->addMarker({change.unixMs, lockColour(change.lock),
                                  boardName(change.chip) + ' ' + lockName(change.lock)});
    // New changes are the last sentCount() - m_sentDrawn entries, but no more than the list still
    // holds. With a count of 12, 9 drawn and 10 kept, the last 3 are marked; with 50 new and 10
    // kept, the walk starts at the first of the 10 instead of before the list.
    const auto& sent = m_history.sentChanges();
    for (auto change = sent.end() - static_cast<std::ptrdiff_t>(
                                        std::min(m_history.sentCount() - m_sentDrawn, sent.size()));
         change != sent.end(); ++change)
        for (StripChart* chart : m_charts)
            chart->addMarker({change->unixMs, kSentColour, {}, sentText(*change), true});
    m_sentDrawn = m_history.sentCount();
    // Has to follow the lock markers: this loop advances m_drawnUntilMs, which their test reads,
    // and a lock change with the newest sample's time would then be taken for drawn.
    for (const ChipType chip : kBoards) {
        const auto& samples = m_history.samples(chip);
        std::int64_t& drawnUntil = m_drawnUntilMs[slot(chip)];
        // Walks back from the newest sample, which needs them in time order. With samples at 100,
        // 200 and 300 and drawing done until 200, it stops at 300.
        auto fresh = samples.end();
        while (fresh != samples.begin() && std::prev(fresh)->unixMs > drawnUntil)
            --fresh;
        // Covers an empty list too, so back() below has a sample to read.
        if (fresh == samples.end())
            continue;
        // One buffer serves all readouts in turn, refilled from the same new samples.
        std::vector<PlotPoint> points;
        points.reserve(static_cast<std::size_t>(samples.end() - fresh));
        for (std::size_t readout = 0; readout < kReadoutCount; ++readout) {
            points.clear();
            for (auto s = fresh; s != samples.end(); ++s)
                points.push_back({s->unixMs, plotted(readout, s->values.readouts[readout])});
            m_charts[chartOf(readout)]->addPoints(lineOf(chip, readout), points);
        }
        // Moved only after every readout has its points, to the last sample added, so the next
        // redraw starts right behind it.
        drawnUntil = samples.back().unixMs;
    }
    // Called once for each chart, after all lines and markers of this round have been added.
    for (StripChart* chart : m_charts)
        chart->showAdded();
    showCurrentValues();
    showLastChange();
    showLastSent();
}

void LivePlotWindow::showCurrentValues()
{
    const auto readouts = analogReadouts();
    for (const ChipType chip : kBoards) {
        const auto& samples = m_history.samples(chip);
        // A board without a sample keeps its labels as they are.
        if (samples.empty())
            continue;
        const AnalogValues& values = samples.back().values;
        auto& labels = m_current[slot(chip)];
        auto& shown = m_shownReadouts[slot(chip)];
        for (std::size_t readout = 0; readout < kReadoutCount; ++readout) {
            // Spares formatting the number at all, where setTextIfChanged would only spare the
            // repaint. The remembered values survive hiding the window, as the labels keep their
            // texts too.
            if (shown[readout] == values.readouts[readout])
                continue; // the same reading gives the same text
            shown[readout] = values.readouts[readout];
            setTextIfChanged(*labels[readout],
                             QString::fromStdString(readouts[readout].formatted(values.readouts[readout])));
        }
        // Band and lock have no remembered value; their texts are made each time and compared with
        // the label's.
        setTextIfChanged(*labels[kBandColumn], QString::number(values.band));
        setTextIfChanged(*labels[kLockColumn], lockName(values.lock));
    }
}

void LivePlotWindow::showLastChange()
{
    // The list holds both boards' changes and its last entry is shown, whichever board it came
    // from; back() needs at least one.
    if (m_history.lockChanges().empty())
        return;
    const AnalogHistory::LockChange& last = m_history.lockChanges().back();
    setTextIfChanged(*m_lastChange,
                     QStringLiteral("Last lock change: %1 %2 at %3")
                         .arg(boardName(last.chip), lockName(last.lock), clockText(last.unixMs)));
}

void LivePlotWindow::showLastSent()
{
    // Without a change sent the line stays as it is. Otherwise it reads, for example, "Last change
    // sent: Rx panel at 12:01:02: ifAtten 0 -> 3".
    if (m_history.sentChanges().empty())
        return;
    setTextIfChanged(*m_lastSent,
                     QStringLiteral("Last change sent: ") + sentText(m_history.sentChanges().back()));
}

} // namespace pelmora
