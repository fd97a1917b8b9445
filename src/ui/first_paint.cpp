// SPDX-License-Identifier: MIT
#include "ui/first_paint.h"

#include "ui/svg_picture.h"

#include <QBackingStore>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace pelmora {
namespace {

// Holds back a callback until a set of windows has painted, and does slow work ahead of those
// paints. The wait is an event filter on the windows plus a timer; whichever completes first calls
// finish(), which runs the callback once and disposes of the wait.
class FirstPaintWait final : public QObject {
public:
    FirstPaintWait(QObject* owner, const QList<QWidget*>& windows, int latestMs, std::function<void()> then)
        : QObject(owner), m_then(std::move(then))
    {
        for (QWidget* window : windows) {
            window->installEventFilter(this);
            m_unpainted.append(window);
        }
        // With this object as context, a timeout after its deletion calls nothing. For an empty
        // window list the timer alone ends the wait.
        QTimer::singleShot(latestMs, this, &FirstPaintWait::finish);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // removeOne() succeeds just for a window's first paint, so repaints of one window cannot
        // stand in for another.
        if (event->type() == QEvent::Paint && m_unpainted.removeOne(watched) && m_unpainted.isEmpty())
            finish();
        return QObject::eventFilter(watched, event);
    }

private:
    void finish()
    {
        // An empty m_then marks the wait as done: a paint or the timeout may still arrive before
        // the deferred delete.
        if (!m_then)
            return;
        std::function<void()> then = std::move(m_then);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly.
        m_then = nullptr;
        deleteLater(); // a deleted filter drops out of the windows' lists by itself

        then();
    }

    QList<QObject*> m_unpainted; // compared only: a window may be gone by now
    std::function<void()> m_then;
};

} // namespace

void whenFirstPainted(QObject* owner, const QList<QWidget*>& windows, int latestMs,
                      std::function<void()> then)
{
    new FirstPaintWait(owner, windows, latestMs, std::move(then));
}

void prepareFirstPaint(const QList<QWidget*>& windows)
{
    for (QWidget* window : windows) {
        for (SvgPicture* picture : window->findChildren<SvgPicture*>())
            picture->renderAhead();
    }
    for (QWidget* window : windows) {
        // A window that has no backing store yet is skipped.
        if (QBackingStore* store = window->backingStore())
            store->resize(window->size());
    }
}

} // namespace pelmora
