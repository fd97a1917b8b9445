// SPDX-License-Identifier: MIT
#pragma once

#include <QPixmap>
#include <QSvgWidget>

#include <optional>

namespace pelmora {

// A picture control: the SVG is rendered once per size and device-pixel
// ratio into a pixmap, and every paint, whatever its area, copies from that
// pixmap. Labels and lamps over the picture repaint the part under them on
// every change; rendering the whole SVG for each would cost far more than
// the change itself. Under a dark palette the picture is drawn in its dark
// counterpart's colours, and a change of palette that crosses between light
// and dark renders it anew.
class SvgPicture : public QSvgWidget {
    Q_OBJECT

public:
    explicit SvgPicture(const QString& file, QWidget* parent = nullptr);

    // Renders the picture for its size at its screen's device-pixel ratio now
    // rather than in its next paint, unless that is done already.
    void renderAhead();

    // How often the SVG has been rendered, for the tests of the cache.
    [[nodiscard]] int renderCount() const { return m_renderCount; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The document in the colours for the palette, if it is not loaded already.
    void loadForPalette();
    // The pixmap for the size at `ratio`, rendered unless it is already.
    void renderAt(qreal ratio);

    QString m_file;
    std::optional<bool> m_dark; // whether the document loaded is the dark counterpart
    QPixmap m_rendered;
    int m_renderCount = 0;
};

} // namespace pelmora
