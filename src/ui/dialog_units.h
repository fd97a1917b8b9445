// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace pelmora {

// Dialog units map to logical pixels through fixed base units of 6 x 13 px,
// the metrics of the dialog font. Qt's high-DPI scaling turns logical pixels
// into device pixels, so nothing here depends on the screen.
inline constexpr int kBaseUnitX = 6;
inline constexpr int kBaseUnitY = 13;

// A window's zoom, in per cent, scales the base units and the font alike:
// the same layout, larger or smaller.
inline constexpr int kActualSize = 100;

constexpr int dialogUnitsToPixelsX(int x, int zoom = kActualSize)
{
    return x * kBaseUnitX * zoom / (4 * kActualSize);
}

constexpr int dialogUnitsToPixelsY(int y, int zoom = kActualSize)
{
    return y * kBaseUnitY * zoom / (8 * kActualSize);
}

// Edges are converted, not the size, so controls that touch in dialog units
// still touch in pixels.
QRect dialogUnitsToPixels(const QRect& rect, int zoom = kActualSize);
QSize dialogUnitsToPixels(const QSize& size, int zoom = kActualSize);

// "DejaVu Sans Condensed" 8 pt, whose metrics the base units match, at the zoom.
QFont dialogFont(int zoom = kActualSize);

// A font chosen for 100 %, at the zoom.
QFont zoomedFont(QFont font, int zoom);

} // namespace pelmora
