#include "ui/trackbar.h"

#include <QMouseEvent>

namespace pelmora {

Trackbar::Trackbar(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

void Trackbar::setTickSpacing(int interval)
{
    setTickInterval(interval);
    setTickPosition(TicksBelow);
}

void Trackbar::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class settles the position first, so listeners read the final value.
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit released();
}

} // namespace pelmora
