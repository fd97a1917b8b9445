// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>

class QWidget;

namespace pelmora::bench {

// Counts the paint events inside the two panel windows ("Rx Controls", "Tx Controls")
// of the program or of the yardstick, and notes when each was first painted,
// in milliseconds from the watch's creation. Watches the whole application,
// so it may be made before the panels are.
class PaintWatch final : public QObject {
public:
    PaintWatch();

    [[nodiscard]] bool allPainted() const { return m_firstPaintMs.size() == 2; }
    // The first paint of the last panel to be painted.
    [[nodiscard]] double lastFirstPaintMs() const;
    [[nodiscard]] long long paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QElapsedTimer m_clock;
    QHash<const QWidget*, double> m_firstPaintMs;
    long long m_paints = 0;
};

} // namespace pelmora::bench
