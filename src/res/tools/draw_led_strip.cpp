// SPDX-License-Identifier: MIT
// Draws the lamp strip: 3 columns (lit, unlit, greyed) by 8 rows (round red,
// green, yellow, blue, then square in the same order) of 16 x 16 cells,
// magenta where the window behind shows through, in the 16-colour palette.
//
//   draw_led_strip src/res/pictures/led_strip.png

#include <QColor>
#include <QImage>
#include <QList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kCell = 16;
constexpr int kColumns = 3;
constexpr int kColoursPerShape = 4;
// The lamp fills x and y 2 .. 12 of its cell, around the centre pixel.
constexpr int kCentre = 7;
constexpr int kLampRadius = 5;

const QRgb kTransparent = qRgb(255, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kLightGrey = qRgb(192, 192, 192);
const QRgb kDarkGrey = qRgb(128, 128, 128);

// Per colour row: lit, unlit, greyed.
const QRgb kFaces[kColoursPerShape][kColumns] = {
    {qRgb(255, 0, 0), qRgb(128, 0, 0), kDarkGrey},
    {qRgb(0, 255, 0), qRgb(0, 128, 0), kDarkGrey},
    {qRgb(255, 255, 0), qRgb(128, 128, 0), kDarkGrey},
    {qRgb(0, 0, 255), qRgb(0, 0, 128), kDarkGrey},
};

// A disc about 7 pixels across in a light-grey ring, shaded dark at the
// upper left and white at the lower right, with a glint on the disc.
QRgb roundPixel(int dx, int dy, QRgb face)
{
    const double distance = std::hypot(dx, dy);
    if (distance > kLampRadius + 0.6)
        return kTransparent;
    if ((dx == -2 && dy == -2) || (dx == -1 && dy == -2) || (dx == -2 && dy == -1))
        return kWhite;
    if (distance <= 3.6)
        return face;
    if (distance <= 4.6)
        return kLightGrey;
    if (dx + dy < 0)
        return kDarkGrey;
    return dx + dy > 0 ? kWhite : kLightGrey;
}

// A raised frame: white top and left, dark bottom and right, a light-grey
// ring and a 7 x 7 face.
QRgb squarePixel(int dx, int dy, QRgb face)
{
    const int edge = std::max(std::abs(dx), std::abs(dy));
    if (edge > kLampRadius)
        return kTransparent;
    if (edge == kLampRadius)
        return (dx == kLampRadius || dy == kLampRadius) ? kDarkGrey : kWhite;
    return edge == kLampRadius - 1 ? kLightGrey : face;
}

QList<QRgb> sixteenColourPalette()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    QImage strip(kColumns * kCell, 2 * kColoursPerShape * kCell, QImage::Format_RGB32);
    for (int y = 0; y < strip.height(); ++y) {
        const int row = y / kCell;
        const bool square = row >= kColoursPerShape;
        for (int x = 0; x < strip.width(); ++x) {
            const QRgb face = kFaces[row % kColoursPerShape][x / kCell];
            const int dx = x % kCell - kCentre;
            const int dy = y % kCell - kCentre;
            strip.setPixel(x, y, square ? squarePixel(dx, dy, face) : roundPixel(dx, dy, face));
        }
    }
    const QImage indexed =
        strip.convertToFormat(QImage::Format_Indexed8, sixteenColourPalette(), Qt::AvoidDither);
    if (!indexed.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
