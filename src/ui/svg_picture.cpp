// SPDX-License-Identifier: MIT
#include "ui/svg_picture.h"

#include "ui/dark_picture.h"

#include <QEvent>
#include <QFile>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace pelmora {

// Draws an SVG through a cached pixmap. loadForPalette() loads the document as it is or darkened,
// the renderer's signal empties the pixmap, and the next paint or renderAhead() has renderAt()
// fill it again. A changed size or pixel ratio is noticed in renderAt() itself.
SvgPicture::SvgPicture(const QString& file, QWidget* parent) : QSvgWidget(parent), m_file(file)
{
    // A new document (or an animation frame) makes the rendered one stale.
    connect(renderer(), &QSvgRenderer::repaintNeeded, this, [this] { m_rendered = QPixmap(); });
    loadForPalette();
}

void SvgPicture::changeEvent(QEvent* event)
{
    QSvgWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        loadForPalette();
}

void SvgPicture::loadForPalette()
{
    const bool dark = isDarkPalette(palette());
    // An empty optional equals neither true nor false, so the constructor's call goes on to load.
    if (dark == m_dark)
        return;
    m_dark = dark;
    if (!dark) {
        load(m_file);
        return;
    }
    QFile file(m_file);
    if (file.open(QIODevice::ReadOnly))
        load(darkenedSvg(file.readAll()));
}

void SvgPicture::renderAhead()
{
    renderAt(devicePixelRatioF());
}

void SvgPicture::renderAt(qreal ratio)
{
    // A 100 x 50 widget at ratio 1.5 needs 150 x 75 pixels.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_rendered.size() == pixels && m_rendered.devicePixelRatio() == ratio)
        return;
    m_rendered = QPixmap(pixels);
    // Set before the painter starts, so that render() below can work in logical coordinates.
    m_rendered.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined; transparency lets what lies behind the picture show
    // through.
    m_rendered.fill(Qt::transparent);
    QPainter painter(&m_rendered);
    renderer()->render(&painter, QRectF(QPointF(0, 0), QSizeF(size())));
    ++m_renderCount;
}

void SvgPicture::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The ratio of what is painted on: the window's backing store, or the
    // image of a grab.
    renderAt(painter.paintEngine()->paintDevice()->devicePixelRatioF());
    painter.setClipRegion(event->region());
    painter.drawPixmap(QPointF(0, 0), m_rendered);
}

} // namespace pelmora
