// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QWidget>

namespace pelmora {

// An icon painted over the whole widget, natural at 32 x 32 logical pixels;
// painting through QIcon picks the pixmap for the screen's device-pixel ratio.
class IconView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSize = 32;

    explicit IconView(const QIcon& icon, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {kSize, kSize}; }
    void setIcon(const QIcon& icon);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_icon;
};

} // namespace pelmora
