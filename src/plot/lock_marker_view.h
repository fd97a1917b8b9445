// SPDX-License-Identifier: MIT
#pragma once

#include <QChartView>
#include <QColor>
#include <QString>

#include <vector>

namespace pelmora {

// A chart view that marks moments on its time axis: a dashed vertical line
// across the plot area with a short caption at its top.
class LockMarkerView final : public QChartView {
    Q_OBJECT

public:
    struct Marker {
        qreal x; // on the chart's time axis
        QColor colour;
        QString caption;
    };

    explicit LockMarkerView(QChart* chart, QWidget* parent = nullptr);

    void setMarkers(std::vector<Marker> markers);
    [[nodiscard]] const std::vector<Marker>& markers() const { return m_markers; }

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    std::vector<Marker> m_markers;
};

} // namespace pelmora
