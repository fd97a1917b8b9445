// SPDX-License-Identifier: MIT
#include "widgets/led.h"

#include "widgets/accessible_led.h"

#include <QEvent>
#include <QPaintEngine>
#include <QPainter>

namespace pelmora {

CLed::CLed(QWidget* parent) : QWidget(parent)
{
    installAccessibleLamps();
    // Never clear the background: the lamp sits on the panel's picture.
    setAutoFillBackground(false);
}

void CLed::SetLed(LedColor colour, LedMode mode, LedShape shape)
{
    if (colour == m_colour && mode == m_mode && shape == m_shape)
        return;
    const bool stateChanged = mode != m_mode;
    const Look before = shownLook();
    m_colour = colour;
    m_mode = mode;
    m_shape = shape;
    if (shownLook() != before)
        update(targetSquare(size(), m_cell));
    if (stateChanged && isEnabled())
        announceLamp(*this);
}

// Grey is the same in every colour.
CLed::Look CLed::shownLook() const
{
    const LedMode mode = shownMode();
    return {mode == LedMode::Disabled ? LedColor::Red : m_colour, mode, m_shape};
}

LedMode CLed::shownMode() const
{
    return isEnabled() ? m_mode : LedMode::Disabled;
}

void CLed::DrawLed(QPainter& painter, LedColor colour, LedMode mode, LedShape shape) const
{
    // The ratio of what is painted on: the window's backing store, or the
    // image of a grab.
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    painter.drawImage(QPointF(targetSquare(size(), m_cell).topLeft()),
                      lampPicture(colour, mode, shape, ratio, m_cell));
}

void CLed::setZoom(int zoom)
{
    m_cell = kLampCellSize * zoom / kActualSize;
    update();
}

QRect CLed::targetSquare(const QSize& client, int cell)
{
    if (client.width() < cell || client.height() < cell)
        return {0, 0, cell, cell};
    return {(client.width() - cell) / 2, (client.height() - cell) / 2, cell, cell};
}

void CLed::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawLed(painter, m_colour, shownMode(), m_shape);
}

// Only a lamp that was not grey already is drawn again; a reader hears
// that its state is known, or no longer known.
void CLed::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::EnabledChange) {
        QWidget::changeEvent(event);
        return;
    }
    if (m_mode != LedMode::Disabled)
        update(targetSquare(size(), m_cell));
    announceLampKnown(*this);
}

QWidget* createLedControl(const ControlSpec&, QWidget* parent)
{
    return new CLed(parent);
}

} // namespace pelmora
