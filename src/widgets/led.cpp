// SPDX-License-Identifier: MIT
#include "widgets/led.h"

#include "res/resource_paths.h"
#include "widgets/accessible_led.h"

#include <QImage>
#include <QPainter>

namespace pelmora {
namespace {

const QRgb kTransparent = qRgb(255, 0, 255);

// Magenta, and only magenta, lets the window behind show through. Decoded
// once for every lamp of the process.
const QImage& ledStrip()
{
    static const QImage strip = [] {
        QImage image =
            QImage(QString::fromLatin1(res::kLedStrip)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (line[x] == kTransparent)
                    line[x] = qRgba(0, 0, 0, 0);
            }
        }
        return image;
    }();
    return strip;
}

} // namespace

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
    m_colour = colour;
    m_mode = mode;
    m_shape = shape;
    update(targetSquare(size()));
    if (stateChanged)
        announceLamp(*this);
}

void CLed::DrawLed(QPainter& painter, LedColor colour, LedMode mode, LedShape shape) const
{
    // Scaled by a device-pixel ratio, a cell keeps hard pixel edges, never blurred.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(targetSquare(size()).topLeft(), ledStrip(), sourceCell(colour, mode, shape));
}

QRect CLed::sourceCell(LedColor colour, LedMode mode, LedShape shape)
{
    return {static_cast<int>(mode) * kCellSize, static_cast<int>(colour) + static_cast<int>(shape), kCellSize,
            kCellSize};
}

QRect CLed::targetSquare(const QSize& client)
{
    if (client.width() < kCellSize || client.height() < kCellSize)
        return {0, 0, kCellSize, kCellSize};
    return {(client.width() - kCellSize) / 2, (client.height() - kCellSize) / 2, kCellSize, kCellSize};
}

void CLed::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawLed(painter, m_colour, m_mode, m_shape);
}

QWidget* createLedControl(const ControlSpec&, QWidget* parent)
{
    return new CLed(parent);
}

} // namespace pelmora
