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

constexpr int dialogUnitsToPixelsX(int x)
{
    return x * kBaseUnitX / 4;
}

constexpr int dialogUnitsToPixelsY(int y)
{
    return y * kBaseUnitY / 8;
}

// Edges are converted, not the size, so controls that touch in dialog units
// still touch in pixels.
QRect dialogUnitsToPixels(const QRect& rect);
QSize dialogUnitsToPixels(const QSize& size);

// "DejaVu Sans Condensed" 8 pt, whose metrics the base units match.
QFont dialogFont();

} // namespace pelmora
