#include "paint_watch.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace pelmora::bench {

PaintWatch::PaintWatch(const QList<QWidget*>& windows) : m_windows(windows)
{
    m_clock.start();
    for (QWidget* window : m_windows)
        window->installEventFilter(this);
}

double PaintWatch::lastFirstPaintMs() const
{
    const QList<double> times = m_firstPaintMs.values();
    return times.isEmpty() ? 0 : *std::max_element(times.begin(), times.end());
}

bool PaintWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        ++m_paints;
        if (!m_firstPaintMs.contains(watched))
            m_firstPaintMs.insert(watched, static_cast<double>(m_clock.nsecsElapsed()) / 1e6);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pelmora::bench
