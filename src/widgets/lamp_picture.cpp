// SPDX-License-Identifier: MIT
#include "widgets/lamp_picture.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <map>
#include <tuple>

namespace pelmora {
namespace {

const QColor kWhite(255, 255, 255);
const QColor kLightGrey(192, 192, 192);
const QColor kDarkGrey(128, 128, 128);
const QPointF kCentre(7.5, 7.5);

QColor faceColour(LedColor colour, LedMode mode)
{
    if (mode == LedMode::Disabled)
        return kDarkGrey;
    const int level = mode == LedMode::On ? 255 : 128;
    switch (colour) {
    case LedColor::Red:
        return {level, 0, 0};
    case LedColor::Green:
        return {0, level, 0};
    case LedColor::Yellow:
        return {level, level, 0};
    case LedColor::Blue:
        break;
    }
    return {0, 0, level};
}

// A disc in a light-grey ring, sunk into a bezel that is dark at the upper
// left and white at the lower right, with a glint on the disc.
void paintRound(QPainter& painter, const QColor& face)
{
    QLinearGradient bezel(QPointF(2, 2), QPointF(13, 13));
    bezel.setColorAt(0.0, kDarkGrey);
    bezel.setColorAt(0.42, kDarkGrey);
    bezel.setColorAt(0.5, kLightGrey);
    bezel.setColorAt(0.58, kWhite);
    bezel.setColorAt(1.0, kWhite);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bezel);
    painter.drawEllipse(kCentre, 5.5, 5.5);
    painter.setBrush(kLightGrey);
    painter.drawEllipse(kCentre, 4.5, 4.5);
    painter.setBrush(face);
    painter.drawEllipse(kCentre, 3.5, 3.5);
    painter.setBrush(kWhite);
    painter.drawEllipse(QPointF(5.9, 5.9), 1.1, 1.1);
}

// A raised frame, white at the top and left and dark at the bottom and
// right, around a light-grey ring and a 7 x 7 face.
void paintSquare(QPainter& painter, const QColor& face)
{
    painter.fillRect(QRectF(2, 2, 11, 11), kDarkGrey);
    painter.fillRect(QRectF(2, 2, 10, 1), kWhite);
    painter.fillRect(QRectF(2, 2, 1, 10), kWhite);
    painter.fillRect(QRectF(3, 3, 9, 9), kLightGrey);
    painter.fillRect(QRectF(4, 4, 7, 7), face);
}

int renders = 0;

} // namespace

void paintLamp(QPainter& painter, LedColor colour, LedMode mode, LedShape shape)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (shape == LedShape::Round)
        paintRound(painter, faceColour(colour, mode));
    else
        paintSquare(painter, faceColour(colour, mode));
    painter.restore();
}

const QImage& lampPicture(LedColor colour, LedMode mode, LedShape shape, qreal ratio, int cell)
{
    // A plain image, not a pixmap: it may outlive the application object.
    static std::map<std::tuple<LedColor, LedMode, LedShape, qreal, int>, QImage> pictures;
    QImage& picture = pictures[{colour, mode, shape, ratio, cell}];
    if (picture.isNull()) {
        const int pixels = static_cast<int>(std::ceil(cell * ratio));
        picture = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        const qreal scale = static_cast<qreal>(cell) / kLampCellSize;
        painter.scale(scale, scale);
        paintLamp(painter, colour, mode, shape);
        ++renders;
    }
    return picture;
}

int lampRenderCount()
{
    return renders;
}

} // namespace pelmora
