// SPDX-License-Identifier: MIT
#include "ui/svg_picture.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace pelmora {

SvgPicture::SvgPicture(const QString& file, QWidget* parent) : QSvgWidget(file, parent)
{
    // A new document (or an animation frame) makes the rendered one stale.
    connect(renderer(), &QSvgRenderer::repaintNeeded, this, [this] { m_rendered = QPixmap(); });
}

void SvgPicture::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The ratio of what is painted on: the window's backing store, or the
    // image of a grab.
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_rendered.size() != pixels || m_rendered.devicePixelRatio() != ratio) {
        m_rendered = QPixmap(pixels);
        m_rendered.setDevicePixelRatio(ratio);
        m_rendered.fill(Qt::transparent);
        QPainter render(&m_rendered);
        renderer()->render(&render, QRectF(QPointF(0, 0), QSizeF(size())));
        ++m_renderCount;
    }
    painter.setClipRegion(event->region());
    painter.drawPixmap(QPointF(0, 0), m_rendered);
}

} // namespace pelmora
