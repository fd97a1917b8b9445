#include "widgets/led.h"

#include "res/resource_paths.h"
#include "widgets/accessible_led.h"

#include <QImage>
#include <QPainter>

namespace pelmora {
namespace {

const QRgb kTransparent = qRgb(255, 0, 255);

// Magenta, and only magenta, lets the window behind show through.
QPixmap loadStrip()
{
    QImage strip = QImage(QString::fromLatin1(res::kLedStrip)).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < strip.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x) {
            if (line[x] == kTransparent)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return QPixmap::fromImage(strip);
}

} // namespace

CLed::CLed(QWidget* parent) : QWidget(parent), m_strip(loadStrip())
{
    installAccessibleLamps();
    // Never clear the background: the lamp sits on the panel's picture.
    setAutoFillBackground(false);
}

void CLed::SetLed(LedColor colour, LedMode mode, LedShape shape)
{
    const bool stateChanged = mode != m_mode;
    m_colour = colour;
    m_mode = mode;
    m_shape = shape;
    repaint();
    if (stateChanged)
        announceLamp(*this);
}

void CLed::DrawLed(QPainter& painter, LedColor colour, LedMode mode, LedShape shape) const
{
    painter.drawPixmap(targetSquare(size()).topLeft(), m_strip, sourceCell(colour, mode, shape));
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
