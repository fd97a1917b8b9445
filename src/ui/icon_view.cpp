// SPDX-License-Identifier: MIT
#include "ui/icon_view.h"

#include <QPainter>

namespace pelmora {

// Paints an icon within the widget's rectangle and repaints when the icon is replaced.
IconView::IconView(const QIcon& icon, QWidget* parent) : QWidget(parent), m_icon(icon)
{
    // m_zoom is still 100 here, so the widget starts at 32 x 32.
    resize(sizeHint());
}

void IconView::setIcon(const QIcon& icon)
{
    m_icon = icon;
    update();
}

void IconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_icon.paint(&painter, rect());
}

} // namespace pelmora
