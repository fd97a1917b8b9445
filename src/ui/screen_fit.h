// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace pelmora {

// Room for the title bar and borders of a window that has not been shown yet,
// whose frame the window manager has not told us.
inline constexpr QMargins kFrameAllowance{4, 30, 4, 4};

// The client size of a window whose content of `content` pixels scrolls in
// `room`: the content's own size where it fits; otherwise the room, plus the
// bar of the clipped direction where the other direction still has space.
QSize fitClientSize(const QSize& content, const QSize& room, int scrollBarExtent);

// The window's frame once the window manager has drawn it, the allowance before.
QMargins frameMargins(const QWidget& window);

} // namespace pelmora
