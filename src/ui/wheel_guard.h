// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QWidget;

namespace pelmora {

// On a page that scrolls, a turn of the wheel meant for the page must not
// change a list or trackbar that passes under the pointer (and so the chip):
// guarded controls take the wheel only while they have keyboard focus;
// otherwise it goes on to the page.
class WheelGuard : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void guard(QWidget& control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace pelmora
