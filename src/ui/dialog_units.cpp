// SPDX-License-Identifier: MIT
#include "ui/dialog_units.h"

namespace pelmora {

// Converts rectangles, sizes and fonts from dialog units and 100 % metrics to those of a zoom.
QRect dialogUnitsToPixels(const QRect& rect, int zoom)
{
    const QPoint topLeft(dialogUnitsToPixelsX(rect.x(), zoom), dialogUnitsToPixelsY(rect.y(), zoom));
    // At 100 % a rectangle with x 1 and width 1 runs from pixel 1 to pixel 3, so it is 2 wide; the
    // width converted alone would give 1.
    const QPoint end(dialogUnitsToPixelsX(rect.x() + rect.width(), zoom),
                     dialogUnitsToPixelsY(rect.y() + rect.height(), zoom));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

QSize dialogUnitsToPixels(const QSize& size, int zoom)
{
    return QSize(dialogUnitsToPixelsX(size.width(), zoom), dialogUnitsToPixelsY(size.height(), zoom));
}

QFont dialogFont(int zoom)
{
    return zoomedFont(QFont(QStringLiteral("DejaVu Sans Condensed"), 8), zoom);
}

QFont zoomedFont(QFont font, int zoom)
{
    if (zoom != kActualSize)
        font.setPointSizeF(font.pointSizeF() * zoom / kActualSize);
    return font;
}

} // namespace pelmora
