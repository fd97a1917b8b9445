// SPDX-License-Identifier: MIT
#include "ui/screen_fit.h"

#include <QWidget>

#include <algorithm>

namespace pelmora {

QSize fitClientSize(const QSize& content, const QSize& room, int scrollBarExtent)
{
    QSize size = content;
    // A clipped width brings a horizontal bar, which may in turn clip the
    // height and bring the vertical one: two rounds settle it.
    bool horizontalBar = false;
    bool verticalBar = false;
    for (int round = 0; round < 2; ++round) {
        horizontalBar = horizontalBar || size.width() > room.width();
        verticalBar = verticalBar || size.height() > room.height();
        size = content + QSize(verticalBar ? scrollBarExtent : 0, horizontalBar ? scrollBarExtent : 0);
    }
    return size.boundedTo(room).expandedTo(QSize(0, 0));
}

QMargins frameMargins(const QWidget& window)
{
    if (!window.isVisible())
        return kFrameAllowance;
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

} // namespace pelmora
