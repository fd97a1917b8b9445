// SPDX-License-Identifier: MIT
#include "plot/strip_chart.h"

#include "ui/contrast.h"

#include <QDateTime>
#include <QEvent>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace pelmora {
namespace {

// Keeps the lines' points and the markers, and paints from two cached images: a frame with axes,
// grid and legend, and a transparent layer with the lines alone. addPoints() stores points, moves
// the time axis on and widens the value axis where needed; showAdded() then draws just the new
// stretches into the layer. A change the images can't absorb sets m_stale, and the next
// paintEvent() rebuilds both through render(), which also sets the m_plotArea that the pixel
// arithmetic rests on. Markers are in neither image: paintEvent() draws them straight onto the
// widget.
constexpr int kPad = 6;
constexpr int kSwatchWidth = 14;
constexpr int kLabelEveryTicks = 2; // a time label at every other tick
constexpr int kMinimumHeight = 160;
constexpr std::size_t kCaptionRows = 3;
constexpr int kTickHalfWidth = 4; // a change's tick on the time axis
constexpr int kTickHeight = 8;
// A full render draws each run of points as its lowest and highest: two
// pixels a run keep every spike at half the points of one a pixel.
constexpr std::size_t kPixelsPerRun = 2;
constexpr std::int64_t kPagesPerHistory = 5; // the axis moves on a fifth of the history at a time
constexpr double kAroundZeroFill = 0.9;      // points keep off the edges of an axis around zero
constexpr double kReadableText = 4.5;        // WCAG's least contrast for text

// Rounds down for negative times too, where integer division goes towards zero: -1 gives 0 ticks,
// less 1 for the negative remainder, so -60000.
std::int64_t floorToTick(std::int64_t unixMs)
{
    const std::int64_t ticks = unixMs / StripChart::kTickMs - (unixMs % StripChart::kTickMs < 0 ? 1 : 0);
    return ticks * StripChart::kTickMs;
}

QString valueText(double value, double step)
{
    return QString::number(value, 'f', step == std::floor(step) ? 0 : 1);
}

} // namespace

// m_points and m_drawn are sized from the member m_lines, as the parameter has been moved from by
// then; this relies on m_lines being declared before them. A history of 600000 ms gets a page of
// 120000 on top, so the axis spans 720000, or twelve ticks.
StripChart::StripChart(const QString& title, const QString& unit, ValueAxis axis, std::vector<Line> lines,
                       std::int64_t historyMs, QWidget* parent)
    : QWidget(parent), m_title(title), m_unit(unit), m_axis(axis), m_lines(std::move(lines)),
      m_historyMs(historyMs), m_spanMs(historyMs + historyMs / kPagesPerHistory), m_points(m_lines.size()),
      m_drawn(m_lines.size()), m_low(axis.low), m_high(axis.high), m_step(axis.step)
{
    setAccessibleName(title);
    setMinimumHeight(kMinimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent); // every paint covers its area: nothing under it is painted
}

QSize StripChart::sizeHint() const
{
    return {720, 260};
}

// m_fromMs keeps its old value, but with m_placed false the next point places the axis afresh. The
// drawn counts go to 0 along with the points they count.
void StripChart::clear()
{
    for (auto& points : m_points)
        points.clear();
    std::fill(m_drawn.begin(), m_drawn.end(), 0);
    m_markers.clear();
    m_markersDrawn = 0;
    m_placed = false;
    m_low = m_axis.low;
    m_high = m_axis.high;
    m_step = m_axis.step;
    stale();
}

void StripChart::stale()
{
    m_stale = true;
    update();
}

// The last point is taken as the newest, so points must come in time order. They are stored before
// the axis moves, so that moveOnTo() fits the values with them included; the fit afterwards
// matters when the axis stayed where it was.
void StripChart::addPoints(std::size_t line, std::span<const PlotPoint> points)
{
    if (points.empty())
        return;
    m_points[line].insert(m_points[line].end(), points.begin(), points.end());
    if (!m_placed || points.back().unixMs > toUnixMs())
        moveOnTo(points.back().unixMs);
    if (fitValues(points))
        stale();
}

// Neither moves the axis nor repaints. Markers have to come in time order, since moveOnTo() drops
// them from the front up to the first one still in range.
void StripChart::addMarker(Marker marker)
{
    m_markers.push_back(std::move(marker));
}

void StripChart::showAdded()
{
    if (m_stale)
        return; // the next paint renders everything
    // With m_stale false, a render has already made the layer and set m_plotArea. Markers don't go
    // into the layer: their area is just added to what is repainted.
    QPainter painter(&m_layer);
    QRect drawn;
    for (; m_markersDrawn < m_markers.size(); ++m_markersDrawn)
        drawn |= markerArea(m_markers[m_markersDrawn]);
    for (std::size_t line = 0; line < m_lines.size(); ++line) {
        const std::vector<PlotPoint>& points = m_points[line];
        if (m_drawn[line] == points.size())
            continue;
        // From the last point drawn, so the line goes on unbroken.
        const std::size_t from = m_drawn[line] == 0 ? 0 : m_drawn[line] - 1;
        drawn |= drawStretch(painter, line, std::span(points).subspan(from));
        m_drawn[line] = points.size();
    }
    if (!drawn.isEmpty())
        update(drawn);
}

// Starts the axis a full history before the newest point, rounded down to a tick, which leaves the
// rest of the span free on the right. With a span of 720000 from 0, a point at 725000 moves the
// start to 120000, the tick below 125000: two ticks on.
void StripChart::moveOnTo(std::int64_t newestMs)
{
    const std::int64_t oldFrom = m_fromMs;
    const bool wasPlaced = m_placed;
    const double oldLow = m_low;
    const double oldHigh = m_high;
    m_fromMs = floorToTick(newestMs - m_historyMs);
    m_placed = true;
    for (std::size_t line = 0; line < m_points.size(); ++line) {
        auto& points = m_points[line];
        // Keep the last point before the axis begins: the line comes in from the edge.
        const auto first = std::find_if(points.begin(), points.end(),
                                        [&](const PlotPoint& p) { return p.unixMs >= m_fromMs; });
        if (first == points.begin())
            continue;
        const auto dropped = static_cast<std::size_t>(first - 1 - points.begin());
        points.erase(points.begin(), first - 1);
        // The drawn count follows its points as they shift down: 500 drawn of 503, with 100
        // dropped, leaves 400 of 403. It stops at 0 because points may be dropped before they were
        // drawn.
        m_drawn[line] -= std::min(m_drawn[line], dropped);
    }
    const auto keptMarkers = std::find_if(m_markers.begin(), m_markers.end(),
                                          [&](const Marker& m) { return m.unixMs >= m_fromMs; });
    m_markersDrawn -= std::min(m_markersDrawn, static_cast<std::size_t>(keptMarkers - m_markers.begin()));
    m_markers.erase(m_markers.begin(), keptMarkers);
    if (m_axis.fit == Fit::WholeSteps) {
        // Starting from an empty range lets the axis shrink again once old extremes have left it;
        // without a point to fit, it falls back to its configured ends.
        m_low = INFINITY;
        m_high = -INFINITY;
        for (const auto& points : m_points)
            (void)fitValues(points);
        if (m_low > m_high) {
            m_low = m_axis.low;
            m_high = m_axis.high;
        }
    } else if (m_axis.fit == Fit::AroundZero) {
        // fitAroundZero() doesn't narrow a range, so the axis can only come back in after a spike
        // by starting over from its configured span.
        m_low = m_axis.low;
        m_high = m_axis.high;
        m_step = m_axis.step;
        for (const auto& points : m_points)
            (void)fitValues(points);
    }
    // The layer can be reused only if the value range it was drawn for still holds; otherwise its
    // pixels would stand for other values.
    if (wasPlaced && m_low == oldLow && m_high == oldHigh && scrollLayer(m_fromMs - oldFrom))
        return;
    stale();
}

bool StripChart::scrollLayer(std::int64_t byMs)
{
    if (m_stale || m_layer.isNull() || byMs % kTickMs != 0)
        return false;
    // The plot is a whole number of pixels a tick wide: the lines move by whole pixels.
    const qreal ratio = m_layer.devicePixelRatio();
    const qreal shift = static_cast<qreal>(byMs / kTickMs * pixelsPerTick()) * ratio;
    // On a fractional screen scale a move can miss whole device pixels: 2 ticks of 55 pixels at a
    // ratio of 1.25 make 137.5, and the caller then falls back to a full render.
    if (shift != std::floor(shift))
        return false;
    // The copied rectangle reaches past the image's right edge, where Qt fills in transparent
    // pixels: the empty room for the lines to come.
    m_layer = m_layer.copy(QRect(QPoint(static_cast<int>(shift), 0), m_layer.size()));
    m_layer.setDevicePixelRatio(ratio);
    m_frameStale = true; // the time labels move on
    // What is on screen moves too: only the strip that comes in and the time labels are painted.
    scroll(-static_cast<int>(byMs / kTickMs * pixelsPerTick()), 0, m_plotArea);
    update(QRect(0, m_plotArea.bottom() + 1, width(), height() - m_plotArea.bottom() - 1));
    return true;
}

// The division is exact, because render() makes the plot's width a multiple of the ticks plus one.
int StripChart::pixelsPerTick() const
{
    return (m_plotArea.width() - 1) / static_cast<int>(m_spanMs / kTickMs);
}

bool StripChart::fitValues(std::span<const PlotPoint> points)
{
    if (m_axis.fit == Fit::Stay || points.empty())
        return false;
    const auto [lowest, highest] =
        std::minmax_element(points.begin(), points.end(),
                            [](const PlotPoint& a, const PlotPoint& b) { return a.value < b.value; });
    if (m_axis.fit == Fit::AroundZero)
        return fitAroundZero(std::max(-lowest->value, highest->value));
    if (lowest->value >= m_low && highest->value <= m_high)
        return false;
    const double step = m_axis.step;
    // Both ends are fitted with a margin of at least 1, even if only one was crossed: with step 5
    // and a range of 20 to 40, points from 20 to 43 give 15 (from 19) and 45 (from 44). The min
    // and max keep the range from narrowing.
    m_low = std::min(m_low, std::floor((lowest->value - 1) / step) * step);
    m_high = std::max(m_high, std::ceil((highest->value + 1) / step) * step);
    return true;
}

// Widened along 1, 2.5, 5, 10, 25 ... times the axis' own span, so the grid
// keeps five round values and 0 on its middle line.
bool StripChart::fitAroundZero(double farthest)
{
    // Climbs from the configured span, not the present one, so the factors keep their order; the
    // first condition takes it at least as far as the present range. From 10 with a farthest value
    // of 20, 20 exceeds 9, so high becomes 25; 20 is within 22.5, and the loop ends.
    double high = m_axis.high;
    double step = m_axis.step;
    for (int widened = 0; high < m_high || farthest > kAroundZeroFill * high; ++widened) {
        const double by = widened % 3 == 0 ? 2.5 : 2;
        high *= by;
        step *= by;
    }
    // Equal ranges come from the same multiplications on the same start, so comparing the doubles
    // exactly works.
    if (high == m_high)
        return false;
    m_low = -high;
    m_high = high;
    m_step = step;
    return true;
}

void StripChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No update() is needed, as Qt paints a widget after resizing it.
    m_stale = true;
}

void StripChart::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange)
        stale();
}

void StripChart::paintEvent(QPaintEvent* event)
{
    const qreal ratio = devicePixelRatioF();
    if (m_stale || m_frame.devicePixelRatio() != ratio || m_frame.size() != size() * ratio) {
        render();
    } else if (m_frameStale) {
        renderFrame(ratio);
        m_frameStale = false;
    }
    QPainter painter(this);
    // Source rectangles are in device pixels, hence the ratio; the layer begins at the plot's
    // corner, which is taken off first.
    for (const QRect& rect : event->region()) {
        painter.drawPixmap(rect, m_frame,
                           QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
        const QRect plot = rect & m_plotArea;
        if (!plot.isEmpty())
            painter.drawImage(
                plot, m_layer,
                QRectF(QPointF(plot.topLeft() - m_plotArea.topLeft()) * ratio, QSizeF(plot.size()) * ratio));
    }
    // Markers go over the lines, however the two came in.
    painter.setClipRect(m_plotArea);
    for (std::size_t i = 0; i < m_markers.size(); ++i)
        if (event->region().intersects(markerArea(m_markers[i])))
            drawMarker(painter, i);
}

void StripChart::render()
{
    const qreal ratio = devicePixelRatioF();
    const QFontMetrics metrics(font());
    // Room for usual names and values at least, so charts stacked in a window share their time axis.
    int legendWidth = metrics.horizontalAdvance(QStringLiteral("Board 0.0 V"));
    for (const Line& line : m_lines)
        if (line.inLegend)
            legendWidth = std::max(legendWidth, metrics.horizontalAdvance(line.name));
    legendWidth += kSwatchWidth + 3 * kPad;
    int labelWidth = metrics.horizontalAdvance(QStringLiteral("000"));
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(m_unit));
    // Half a step of slack keeps the top label when repeated additions drift slightly past m_high.
    for (double v = m_low; v <= m_high + m_step / 2; v += m_step)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(valueText(v, m_step)));
    const int left = labelWidth + 2 * kPad;
    const int top = 2 * metrics.height() + kPad;
    const int bottom = metrics.height() + kPad;
    // A whole number of pixels a time tick, so that moving on a page moves the lines by whole pixels.
    const int ticks = static_cast<int>(m_spanMs / kTickMs);
    const int room = std::max(1, width() - left - legendWidth);
    // With 700 pixels of room and 12 ticks, 699 / 12 gives 58 pixels a tick, so 696, plus 1
    // because 12 gaps have 13 grid lines.
    m_plotArea = QRect(left, top, (room - 1) / ticks * ticks + 1, std::max(1, height() - top - bottom));
    renderFrame(ratio);
    renderLayer(ratio);
    m_stale = false;
    m_frameStale = false;
    ++m_fullRenders;
}

void StripChart::renderFrame(qreal ratio)
{
    m_frame = QPixmap(size() * ratio);
    m_frame.setDevicePixelRatio(ratio);
    m_frame.fill(palette().color(QPalette::Window));
    QPainter painter(&m_frame);
    const QFontMetrics metrics(font());
    const QColor text = palette().color(QPalette::WindowText);
    // A grid a fifth of the way from the plot's background to the text: faint on light and dark desktops.
    const QColor base = palette().color(QPalette::Base);
    const QColor grid = QColor::fromRgbF(base.redF() + (text.redF() - base.redF()) / 5,
                                         base.greenF() + (text.greenF() - base.greenF()) / 5,
                                         base.blueF() + (text.blueF() - base.blueF()) / 5);
    painter.fillRect(m_plotArea, base);

    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(text);
    painter.drawText(QRect(0, 0, width(), metrics.height() + kPad), Qt::AlignCenter, m_title);
    painter.setFont(font());
    painter.drawText(QPoint(kPad, m_plotArea.top() - metrics.descent() - kPad / 2), m_unit);

    const double valueSpan = m_high - m_low;
    for (double v = m_low; v <= m_high + m_step / 2; v += m_step) {
        // The lowest value sits on the plot's last pixel row and the highest on its first, hence
        // height - 1: in a plot 201 high over 0 to 100, the value 25 lies 50 pixels up.
        const int y = m_plotArea.bottom() -
                      static_cast<int>(std::lround((v - m_low) / valueSpan * (m_plotArea.height() - 1)));
        // Rules are filled a pixel wide: far cheaper than stroked lines.
        painter.fillRect(m_plotArea.left(), y, m_plotArea.width(), 1, grid);
        painter.setPen(text);
        painter.drawText(QRect(0, y - metrics.height() / 2, m_plotArea.left() - kPad, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, valueText(v, m_step));
    }
    int tick = 0;
    for (std::int64_t t = m_fromMs; t <= toUnixMs(); t += kTickMs, ++tick) {
        const int x = m_plotArea.left() +
                      static_cast<int>(std::lround(static_cast<double>(t - m_fromMs) /
                                                   static_cast<double>(m_spanMs) * (m_plotArea.width() - 1)));
        painter.fillRect(x, m_plotArea.top(), 1, m_plotArea.height(), grid);
        if (tick % kLabelEveryTicks != 0)
            continue;
        painter.setPen(text);
        const QString label = QDateTime::fromMSecsSinceEpoch(t).toString(QStringLiteral("hh:mm"));
        const int labelWidth = metrics.horizontalAdvance(label);
        painter.drawText(QPoint(x - labelWidth / 2, m_plotArea.bottom() + kPad / 2 + metrics.ascent()),
                         label);
    }
    for (const QRect& edge : {QRect(m_plotArea.topLeft(), QSize(m_plotArea.width(), 1)),
                              QRect(m_plotArea.bottomLeft(), QSize(m_plotArea.width(), 1)),
                              QRect(m_plotArea.topLeft(), QSize(1, m_plotArea.height())),
                              QRect(m_plotArea.topRight(), QSize(1, m_plotArea.height()))})
        painter.fillRect(edge, grid);

    int y = m_plotArea.top();
    const int x = m_plotArea.right() + 2 * kPad;
    for (const Line& line : m_lines) {
        if (!line.inLegend)
            continue;
        painter.fillRect(x, y + metrics.height() / 2 - 1, kSwatchWidth, 3, line.colour);
        painter.setPen(text);
        painter.drawText(QPoint(x + kSwatchWidth + kPad / 2, y + metrics.ascent()), line.name);
        y += metrics.height() + 2;
    }
}

// Draws the lines afresh, thinned to the plot's width: 697 pixels give 348 runs and so 696 points
// a line at most. Points and markers count as drawn from here on, so the next showAdded() takes up
// just what comes later.
void StripChart::renderLayer(qreal ratio)
{
    m_layer = QImage(m_plotArea.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_layer.setDevicePixelRatio(ratio);
    m_layer.fill(Qt::transparent);
    QPainter painter(&m_layer);
    m_markersDrawn = m_markers.size();
    for (std::size_t line = 0; line < m_lines.size(); ++line) {
        (void)drawStretch(
            painter, line,
            plotPoints(m_points[line], static_cast<std::size_t>(m_plotArea.width()) / kPixelsPerRun));
        m_drawn[line] = m_points[line].size();
    }
}

// Relative to the plot's top left corner, not the widget's, with m_high at y 0. A point kept from
// before the axis begins gets a negative x, and the layer's edge cuts its line.
QPointF StripChart::layerPoint(const PlotPoint& point) const
{
    const double x = static_cast<double>(point.unixMs - m_fromMs) / static_cast<double>(m_spanMs) *
                     (m_plotArea.width() - 1);
    const double y = (m_high - point.value) / (m_high - m_low) * (m_plotArea.height() - 1);
    return {x, y};
}

QRect StripChart::drawStretch(QPainter& painter, std::size_t line, std::span<const PlotPoint> points) const
{
    if (points.empty())
        return {};
    QPolygonF polyline;
    polyline.reserve(static_cast<qsizetype>(points.size()));
    for (const PlotPoint& point : points)
        polyline.append(layerPoint(point));
    // Flat ends: a stretch drawn alone ends where the next begins, as in one line.
    painter.setPen(QPen(m_lines[line].colour, 1, Qt::SolidLine, Qt::FlatCap));
    if (polyline.size() == 1)
        painter.drawPoint(polyline.front());
    else
        painter.drawPolyline(polyline);
    // The margin of 2 takes in the pen's width and rounding, and gives a lone point or a level
    // line, whose bounds are empty, an area to repaint.
    return polyline.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2).translated(m_plotArea.topLeft()) &
           m_plotArea;
}

// Has to cover what drawMarker() paints, as repaints and tool tips go by it, so the two must
// change together. m_low is only a filler, since x alone is used. A caption starts at x + 2 and
// the area at x - 1, so the extra 6 leaves 3 pixels after the text.
QRect StripChart::markerArea(const Marker& marker) const
{
    const int x = m_plotArea.left() + static_cast<int>(layerPoint({marker.unixMs, m_low}).x());
    if (marker.tick)
        return QRect(x - kTickHalfWidth, m_plotArea.bottom() - kTickHeight, 2 * kTickHalfWidth + 1,
                     kTickHeight + 1) &
               m_plotArea;
    return QRect(x - 1, m_plotArea.top(), fontMetrics().horizontalAdvance(marker.caption) + 6,
                 m_plotArea.height()) &
           m_plotArea;
}

void StripChart::drawMarker(QPainter& painter, std::size_t index) const
{
    const Marker& marker = m_markers[index];
    const qreal x = m_plotArea.left() + layerPoint({marker.unixMs, m_low}).x();
    if (marker.tick) {
        const qreal bottom = m_plotArea.bottom();
        const QPointF corners[] = {
            {x, bottom - kTickHeight}, {x - kTickHalfWidth, bottom}, {x + kTickHalfWidth, bottom}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(readableOn(marker.colour, palette().color(QPalette::Base), kReadableText));
        painter.drawPolygon(corners, 3);
        painter.setBrush(Qt::NoBrush);
        return;
    }
    // Its caption is text: as dark or light as it must be to read on the plot's background.
    painter.setPen(
        QPen(readableOn(marker.colour, palette().color(QPalette::Base), kReadableText), 1, Qt::DashLine));
    painter.drawLine(QPointF(x, m_plotArea.top()), QPointF(x, m_plotArea.bottom()));
    // Captions of markers close together take turns on three rows.
    const int row = static_cast<int>(index % kCaptionRows);
    painter.drawText(
        QPointF(x + 2, m_plotArea.top() + fontMetrics().ascent() + row * fontMetrics().lineSpacing()),
        marker.caption);
}

QString StripChart::toolTipAt(QPoint point) const
{
    QStringList tips;
    for (const Marker& marker : m_markers) {
        // While a render is due, m_plotArea may belong to an older size or not be set yet, so
        // marker areas don't match the widget.
        if (marker.toolTip.isEmpty() || m_stale)
            continue;
        // A line is hard to hit: a few pixels either side of it will do.
        if (markerArea(marker).adjusted(-kTickHalfWidth, 0, 0, 0).contains(point))
            tips.push_back(marker.toolTip);
    }
    return tips.join(QLatin1Char('\n'));
}

bool StripChart::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = toolTipAt(help->pos());
    if (tip.isEmpty()) {
        QToolTip::hideText();
        // Qt passes an ignored tool tip event on to the parent widget, even though this returns
        // true.
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
}

} // namespace pelmora
