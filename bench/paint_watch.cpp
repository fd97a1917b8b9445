// SPDX-License-Identifier: MIT
#include "paint_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace pelmora::bench {

// Filters the application's events to count panel paints and time each panel's first one. A
// child's paint is credited to its top-level window, recognised by title, so the count covers
// widgets, not whole-window repaints.
PaintWatch::PaintWatch()
{
    m_clock.start();
    QCoreApplication::instance()->installEventFilter(this);
}

double PaintWatch::lastFirstPaintMs() const
{
    const QList<double> times = m_firstPaintMs.values();
    // Gives 0 while no panel has been painted.
    return times.isEmpty() ? 0 : *std::max_element(times.begin(), times.end());
}

bool PaintWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        // The panels scroll their page, which paints rather than the window.
        const auto* widget = qobject_cast<QWidget*>(watched);
        const QWidget* window = widget ? widget->window() : nullptr;
        if (window && (window->windowTitle() == u"Rx Controls" || window->windowTitle() == u"Tx Controls")) {
            ++m_paints;
            if (!m_firstPaintMs.contains(window))
                m_firstPaintMs.insert(window, static_cast<double>(m_clock.nsecsElapsed()) / 1e6);
        }
    }
    // The base filter returns false, so watched events still reach their widgets.
    return QObject::eventFilter(watched, event);
}

} // namespace pelmora::bench
