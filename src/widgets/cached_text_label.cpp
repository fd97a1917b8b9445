// SPDX-License-Identifier: MIT
#include "widgets/cached_text_label.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace pelmora {

void CachedTextLabel::paintEvent(QPaintEvent* /*event*/)
{
    const Layout layout{size(), contentsRect(), alignment(), devicePixelRatioF()};
    // A pixmap fits only the geometry, alignment and ratio it was rendered for, so a change in one
    // of them drops the whole cache before the lookup below.
    if (layout != m_layout) {
        m_rendered.clear();
        m_layout = layout;
    }
    auto found = m_rendered.find(text());
    if (found == m_rendered.end()) {
        // A 65th distinct text empties the cache and starts it again. This comes before the insert
        // because clearing afterwards would invalidate the iterator drawn from below.
        if (m_rendered.size() >= kMaxCached)
            m_rendered.clear();
        found = m_rendered.insert(text(), render());
    }
    QPainter(this).drawPixmap(0, 0, *found);
}

QPixmap CachedTextLabel::render() const
{
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels: a 100 x 20 label at ratio 1.5 gets 150 x 30, while the
    // painter goes on in logical coordinates.
    QPixmap pixmap(size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(font());
    style()->drawItemText(&painter, contentsRect(),
                          static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), text(), foregroundRole());
    return pixmap;
}

void CachedTextLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
        m_rendered.clear();
        break;
    default:
        break;
    }
}

} // namespace pelmora
