// SPDX-License-Identifier: MIT
#include "ui/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace pelmora {

void WheelGuard::guard(QWidget& control)
{
    // A wheel-focus control would take the focus first, and then the wheel.
    if (control.focusPolicy() == Qt::WheelFocus)
        control.setFocusPolicy(Qt::StrongFocus);
    control.installEventFilter(this);
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    const auto* control = static_cast<QWidget*>(watched);
    if (event->type() != QEvent::Wheel || control->hasFocus())
        return false;
    // Handed on explicitly: Qt passes only the wheel events of the window
    // system on to the parents, not those sent by code.
    for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* page = qobject_cast<QAbstractScrollArea*>(parent)) {
            QCoreApplication::sendEvent(page->viewport(), event);
            break;
        }
    }
    return true;
}

} // namespace pelmora
