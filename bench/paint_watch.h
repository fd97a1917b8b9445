#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>

class QWidget;

namespace pelmora::bench {

// Counts the paints of some windows and notes when each was first painted,
// in milliseconds from the watch's creation.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(const QList<QWidget*>& windows);

    [[nodiscard]] bool allPainted() const { return m_firstPaintMs.size() == m_windows.size(); }
    // The first paint of the last window to be painted.
    [[nodiscard]] double lastFirstPaintMs() const;
    [[nodiscard]] long long paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QWidget*> m_windows;
    QElapsedTimer m_clock;
    QHash<QObject*, double> m_firstPaintMs;
    long long m_paints = 0;
};

} // namespace pelmora::bench
