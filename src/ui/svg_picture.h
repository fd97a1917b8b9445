// SPDX-License-Identifier: MIT
#pragma once

#include <QPixmap>
#include <QSvgWidget>

namespace pelmora {

// A picture control: the SVG is rendered once per size and device-pixel
// ratio into a pixmap, and every paint, whatever its area, copies from that
// pixmap. Labels and lamps over the picture repaint the part under them on
// every change; rendering the whole SVG for each would cost far more than
// the change itself.
class SvgPicture : public QSvgWidget {
    Q_OBJECT

public:
    explicit SvgPicture(const QString& file, QWidget* parent = nullptr);

    // How often the SVG has been rendered, for the tests of the cache.
    [[nodiscard]] int renderCount() const { return m_renderCount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_rendered;
    int m_renderCount = 0;
};

} // namespace pelmora
