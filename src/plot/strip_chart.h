// SPDX-License-Identifier: MIT
#pragma once

#include "plot/plot_points.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QPainter;

#include <cstdint>
#include <span>
#include <vector>

namespace pelmora {

// Lines over wall-clock time that grow at their right end, as on a chart
// recorder. The time axis spans the history shown and a page more, and moves
// on a page at a time when a point reaches its end, the lines drawn so far
// moving with it. Between those moves a new point is drawn alone: the axes,
// grid and legend are rendered once per size, scale and range, the lines into
// a layer of their own, and a new stretch of line repaints only the few
// pixels it covers.
class StripChart final : public QWidget {
    Q_OBJECT

public:
    struct Line {
        QString name;
        QColor colour;
        bool inLegend;
    };
    // A dashed line across the plot with its caption beside it, or a tick:
    // a small triangle on the time axis, which says what it marks in its
    // tool tip alone.
    struct Marker {
        std::int64_t unixMs;
        QColor colour;
        QString caption;
        QString toolTip = {};
        bool tick = false;
    };
    // How a value axis meets the points.
    enum class Fit {
        Stay,       // it stays at low..high
        WholeSteps, // it widens to whole steps around the points
        // It stays symmetric around 0, from -high..high widened by 2.5, 2, 2, 2.5 ...
        // times, steps with it, until the points keep a tenth of it free.
        AroundZero,
    };
    // Ticks every `step`.
    struct ValueAxis {
        double low;
        double high;
        double step;
        Fit fit;
    };

    static constexpr std::int64_t kTickMs = 60'000; // a time tick each minute, whole minutes

    StripChart(const QString& title, const QString& unit, ValueAxis axis, std::vector<Line> lines,
               std::int64_t historyMs, QWidget* parent = nullptr);

    // The tool tips of the markers under a point of the widget, one a line.
    [[nodiscard]] QString toolTipAt(QPoint point) const;
    // Drops every point and marker.
    void clear();
    // Points newer than the line's last, oldest first, and markers: kept,
    // and drawn at the next showAdded().
    void addPoints(std::size_t line, std::span<const PlotPoint> points);
    void addMarker(Marker marker);
    // Draws what was added since the last call and repaints only where it went.
    void showAdded();

    [[nodiscard]] const std::vector<Marker>& markers() const { return m_markers; }
    [[nodiscard]] std::int64_t fromUnixMs() const { return m_fromMs; }
    [[nodiscard]] std::int64_t toUnixMs() const { return m_fromMs + m_spanMs; }
    [[nodiscard]] double valueLow() const { return m_low; }
    [[nodiscard]] double valueHigh() const { return m_high; }
    [[nodiscard]] const std::vector<Line>& lines() const { return m_lines; }
    // A line's points since the axis began, oldest first.
    [[nodiscard]] std::span<const PlotPoint> points(std::size_t line) const { return m_points[line]; }
    // Times the whole chart has been rendered again.
    [[nodiscard]] int fullRenders() const { return m_fullRenders; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void stale();
    void moveOnTo(std::int64_t newestMs);
    // Moves the drawn lines left with the axis; false where only a full render can.
    bool scrollLayer(std::int64_t byMs);
    [[nodiscard]] int pixelsPerTick() const;
    bool fitValues(std::span<const PlotPoint> points);
    bool fitAroundZero(double farthest);
    void render();
    void renderFrame(qreal ratio);
    void renderLayer(qreal ratio);
    [[nodiscard]] QPointF layerPoint(const PlotPoint& point) const;
    // Draws into the layer; returns the widget area drawn.
    QRect drawStretch(QPainter& painter, std::size_t line, std::span<const PlotPoint> points) const;
    [[nodiscard]] QRect markerArea(const Marker& marker) const;
    void drawMarker(QPainter& painter, std::size_t index) const;

    const QString m_title;
    const QString m_unit;
    const ValueAxis m_axis;
    const std::vector<Line> m_lines;
    const std::int64_t m_historyMs;
    const std::int64_t m_spanMs;
    std::vector<std::vector<PlotPoint>> m_points; // per line, oldest first
    std::vector<std::size_t> m_drawn;             // per line: points in the layer
    std::vector<Marker> m_markers;
    std::size_t m_markersDrawn = 0; // markers whose area has been repainted
    std::int64_t m_fromMs = 0;
    bool m_placed = false; // the axis has been placed by a point
    double m_low;
    double m_high;
    double m_step;

    bool m_stale = true;       // everything is rendered again at the next paint
    bool m_frameStale = false; // the frame only
    QRect m_plotArea;
    QPixmap m_frame; // everything but the lines and markers
    QImage m_layer;  // the lines over the plot area
    int m_fullRenders = 0;
};

} // namespace pelmora
