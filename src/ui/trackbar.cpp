// SPDX-License-Identifier: MIT
#include "ui/trackbar.h"

#include "ui/accessible_controls.h"
#include "ui/settle_timer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <QWheelEvent>

#include <algorithm>

namespace pelmora {
namespace {

// Qt's page of 10 crosses a short list end to end in one click.
int fifthOfRange(const QAbstractSlider& slider)
{
    return std::max(1, (slider.maximum() - slider.minimum()) / 5);
}

} // namespace

Trackbar::Trackbar(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent), m_settleTimer(std::make_unique<QtSettleTimer>())
{
    installAccessibleControls();
    setPageStep(fifthOfRange(*this));
}

Trackbar::~Trackbar() = default;

void Trackbar::setTickSpacing(int interval)
{
    setTickInterval(interval);
    setTickPosition(TicksBelow);
}

void Trackbar::setValueFill(bool fill)
{
    if (fill == m_valueFill)
        return;
    m_valueFill = fill;
    update();
}

void Trackbar::moveTo(int position)
{
    setValue(position);
    emit released();
}

void Trackbar::setSettleTimer(std::unique_ptr<SettleTimer> timer)
{
    m_settleTimer = std::move(timer);
}

void Trackbar::sliderChange(SliderChange change)
{
    if (change == SliderRangeChange)
        setPageStep(fifthOfRange(*this));
    QSlider::sliderChange(change);
}

void Trackbar::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class settles the position first, so listeners read the final value.
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit released();
}

void Trackbar::keyPressEvent(QKeyEvent* event)
{
    QSlider::keyPressEvent(event);
    if (event->isAccepted())
        m_keyGesture = true; // a key the trackbar moves by
}

void Trackbar::keyReleaseEvent(QKeyEvent* event)
{
    QSlider::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        endKeyGesture();
}

void Trackbar::focusOutEvent(QFocusEvent* event)
{
    // A key held while the focus moves away is never released here.
    endKeyGesture();
    QSlider::focusOutEvent(event);
}

void Trackbar::endKeyGesture()
{
    if (!m_keyGesture)
        return;
    m_keyGesture = false;
    emit released();
}

void Trackbar::wheelEvent(QWheelEvent* event)
{
    QSlider::wheelEvent(event);
    if (event->isAccepted()) // it moved
        m_settleTimer->restart([this] { emit released(); });
}

void Trackbar::paintEvent(QPaintEvent* event)
{
    if (m_valueFill) {
        QSlider::paintEvent(event);
        return;
    }
    // Styles fill the groove from its start to the handle: draw the groove
    // as if the handle sat at the start, then ticks and handle where it is.
    QStylePainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    QStyleOptionSlider groove = option;
    groove.subControls = QStyle::SC_SliderGroove;
    groove.sliderPosition = groove.upsideDown ? groove.maximum : groove.minimum;
    groove.sliderValue = groove.sliderPosition;
    painter.drawComplexControl(QStyle::CC_Slider, groove);
    option.subControls = QStyle::SC_SliderHandle;
    if (tickPosition() != NoTicks)
        option.subControls |= QStyle::SC_SliderTickmarks;
    painter.drawComplexControl(QStyle::CC_Slider, option);
}

} // namespace pelmora
