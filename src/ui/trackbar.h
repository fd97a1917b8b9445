#pragma once

#include <QSlider>

namespace pelmora {

// A slider that reports the end of a mouse drag or of a click on its groove.
// sliderReleased() misses the groove click, and keyboard moves must not count.
// Vertical trackbars have their minimum at the bottom; callers invert
// positions by arithmetic where they need the top.
class Trackbar : public QSlider {
    Q_OBJECT

public:
    explicit Trackbar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Ticks every `interval` positions, below (or right of) the groove.
    void setTickSpacing(int interval);

signals:
    void released();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace pelmora
