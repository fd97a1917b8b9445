// SPDX-License-Identifier: MIT
#include "plot/lock_marker_view.h"

#include <QAbstractSeries>
#include <QChart>
#include <QPainter>

namespace pelmora {

// Paints the markers over the finished chart on each foreground pass, mapping their times anew
// through the chart's axes so that they follow a resize or a moved axis; setMarkers() swaps the
// whole set and asks for a repaint.
LockMarkerView::LockMarkerView(QChart* chart, QWidget* parent) : QChartView(chart, parent)
{
    setRenderHint(QPainter::Antialiasing, false);
}

void LockMarkerView::setMarkers(std::vector<Marker> markers)
{
    m_markers = std::move(markers);
    viewport()->update();
}

void LockMarkerView::drawForeground(QPainter* painter, const QRectF& rect)
{
    QChartView::drawForeground(painter, rect);
    const QList<QAbstractSeries*> series = chart()->series();
    if (m_markers.empty() || series.isEmpty())
        return;
    const QRectF area = chart()->plotArea();
    painter->save();
    for (const Marker& marker : m_markers) {
        // The series just tells the chart which axes to map with, and the 0 is a filler, as x
        // alone is used.
        const qreal x = chart()->mapToPosition(QPointF(marker.x, 0), series.front()).x();
        if (x < area.left() || x > area.right())
            continue;
        painter->setPen(QPen(marker.colour, 1, Qt::DashLine));
        painter->drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter->drawText(QPointF(x + 2, area.top() + painter->fontMetrics().ascent()), marker.caption);
    }
    painter->restore();
}

} // namespace pelmora
