// SPDX-License-Identifier: MIT
#pragma once

#include <QSlider>

#include <memory>

namespace pelmora {

class SettleTimer;

// A slider that reports the end of each gesture that moves it: a mouse drag
// or a click on its groove (sliderReleased() misses the groove click), a key
// let go (its auto-repeat steps are one gesture), a wheel turn once it has
// settled, or a move by assistive technology. A page, a click in the groove,
// is a fifth of the range and at least 1. Vertical trackbars have their
// minimum at the bottom; callers invert positions by arithmetic where they
// need the top.
class Trackbar : public QSlider {
    Q_OBJECT

public:
    explicit Trackbar(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~Trackbar() override;

    // Ticks every `interval` positions, below (or right of) the groove.
    void setTickSpacing(int interval);

    // Whether the groove fills up to the handle. A trackbar whose list runs
    // the other way draws none: its fill would grow as the setting shrinks.
    void setValueFill(bool fill);

    // A whole gesture at once, as assistive technology moves the trackbar:
    // the position, then released().
    void moveTo(int position);

    // Where a wheel gesture's end comes from; Qt's timer unless replaced.
    void setSettleTimer(std::unique_ptr<SettleTimer> timer);

signals:
    void released();

protected:
    void sliderChange(SliderChange change) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void endKeyGesture();

    std::unique_ptr<SettleTimer> m_settleTimer;
    bool m_keyGesture = false;
    bool m_valueFill = true;
};

} // namespace pelmora
