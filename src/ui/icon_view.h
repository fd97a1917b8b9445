// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QWidget>

namespace pelmora {

// An icon painted at its natural 32 x 32 logical size; painting through QIcon
// picks the pixmap for the screen's device-pixel ratio.
class IconView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSize = 32;

    explicit IconView(const QIcon& icon, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_icon;
};

} // namespace pelmora
