// SPDX-License-Identifier: MIT
#include "ui/dialog_units.h"

namespace pelmora {

QRect dialogUnitsToPixels(const QRect& rect)
{
    const QPoint topLeft(dialogUnitsToPixelsX(rect.x()), dialogUnitsToPixelsY(rect.y()));
    const QPoint end(dialogUnitsToPixelsX(rect.x() + rect.width()),
                     dialogUnitsToPixelsY(rect.y() + rect.height()));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

QSize dialogUnitsToPixels(const QSize& size)
{
    return QSize(dialogUnitsToPixelsX(size.width()), dialogUnitsToPixelsY(size.height()));
}

QFont dialogFont()
{
    return QFont(QStringLiteral("DejaVu Sans Condensed"), 8);
}

} // namespace pelmora
