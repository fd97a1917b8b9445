// SPDX-License-Identifier: MIT
#pragma once

#include "ui/dialog_units.h"
#include "ui/zoomable.h"

#include <QIcon>
#include <QWidget>

namespace pelmora {

// An icon painted over the whole widget, natural at 32 x 32 logical pixels
// times the window's zoom; painting through QIcon picks the pixmap for the
// screen's device-pixel ratio.
class IconView : public QWidget, public Zoomable {
    Q_OBJECT

public:
    static constexpr int kSize = 32;

    explicit IconView(const QIcon& icon, QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(kSize, kSize) * m_zoom / kActualSize; }
    void setZoom(int zoom) override { m_zoom = zoom; }
    void setIcon(const QIcon& icon);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_icon;
    int m_zoom = kActualSize;
};

} // namespace pelmora
