// SPDX-License-Identifier: MIT
#include "plot/strip_chart.h"

#include "paint_counter.h"
#include "ui/contrast.h"
#include "ui/theme.h"

#include <QApplication>
#include <QImage>

#include <algorithm>

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

// Adds points and markers to strip charts and checks their axes, their count of full renders and
// the pixels they paint. Most tests go through ShownChart, whose add() feeds both lines and lets
// Qt paint before it returns, so each call is a drawing step of its own. points() derives a value
// from its time alone, which lets a chart filled in steps be compared pixel by pixel with one
// filled at once.
constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kHistory = 10 * kMinute;
constexpr std::int64_t kStart = 1'764'999'960'000; // a whole minute
// Each axis gives its starting low and high, its step and the way it follows the points.
const StripChart::ValueAxis kDegrees{20, 50, 5, StripChart::Fit::WholeSteps};
const StripChart::ValueAxis kVolts{0, 6, 1, StripChart::Fit::Stay};
const StripChart::ValueAxis kPerCent{-2, 2, 1, StripChart::Fit::AroundZero};

std::vector<StripChart::Line> twoLines()
{
    return {{QStringLiteral("Board"), Qt::darkRed, true}, {QStringLiteral("Chip"), Qt::darkBlue, true}};
}

// A point every `stepMs` from `from` until before `to`, wobbling around `level`.
std::vector<PlotPoint> points(std::int64_t from, std::int64_t to, double level, std::int64_t stepMs)
{
    std::vector<PlotPoint> made;
    for (std::int64_t t = from; t < to; t += stepMs)
        made.push_back({t, level + static_cast<double>((t / stepMs) % 5) * 0.1});
    return made;
}

struct ShownChart {
    explicit ShownChart(const StripChart::ValueAxis& axis)
        : chart(QStringLiteral("Temperatures"), QStringLiteral("\u00B0C"), axis, twoLines(), kHistory)
    {
        // A fixed size, because tests below reason in pixels, and shown, because Qt does not paint
        // hidden widgets.
        chart.resize(720, 260);
        chart.show();
    }
    // Two lines, a point every `stepMs` (the poll's 200 ms unless told).
    void add(std::int64_t from, std::int64_t to, std::int64_t stepMs = 200, double low = 38, double high = 44)
    {
        chart.addPoints(0, points(from, to, low, stepMs));
        chart.addPoints(1, points(from, to, high, stepMs));
        // Called once after both lines have their points, so the stretch is drawn in a single
        // paint.
        chart.showAdded();
        QApplication::processEvents();
    }

    StripChart chart;
};

TEST(StripChart, ANewStretchRepaintsOnlyTheFewPixelsItCovers)
{
    ShownChart shown(kDegrees);
    shown.add(kStart, kStart + 2 * kMinute);
    ASSERT_EQ(shown.chart.fullRenders(), 1);
    // Attached after the first stretch, whose full render must not be counted.
    PaintCounter counter(shown.chart);
    shown.add(kStart + 2 * kMinute, kStart + 2 * kMinute + 2000);
    ASSERT_EQ(counter.paints, 1);
    const QRect painted = counter.regions.front().boundingRect();
    // Twelve minutes are 720 seconds on a plot narrower than 720 pixels, so two seconds take under
    // two; the rest of the 10 is room for the pen.
    EXPECT_LE(painted.width(), 10) << "two seconds of a twelve-minute axis are about two pixels";
    // The region spans both lines, 38 to 44.4, on an axis from 35 to 50: 6.4 of 15 degrees, less
    // than half of the height.
    EXPECT_LT(painted.height(), shown.chart.height() / 2);
    EXPECT_EQ(shown.chart.fullRenders(), 1) << "axes, grid and legend come from the cache";
}

TEST(StripChart, DrawnBitByBitLooksTheSameAsDrawnAtOnce)
{
    ShownChart stepwise(kDegrees);
    for (std::int64_t t = kStart; t < kStart + kMinute; t += 5000) {
        stepwise.add(t, t + 5000);
        // The marker comes after the points at its time have been drawn, while the other chart
        // gets it before any point; the order must not show in the picture.
        if (t == kStart + 30'000) {
            stepwise.chart.addMarker({t, Qt::red, QStringLiteral("Tx High")});
            stepwise.chart.showAdded();
        }
    }
    ShownChart atOnce(kDegrees);
    atOnce.chart.addMarker({kStart + 30'000, Qt::red, QStringLiteral("Tx High")});
    atOnce.add(kStart, kStart + kMinute);
    // Guards the comparison below: had the stepwise chart rendered itself anew, equal images would
    // say nothing about drawing in pieces.
    ASSERT_EQ(stepwise.chart.fullRenders(), 1);
    EXPECT_EQ(stepwise.chart.grab().toImage(), atOnce.chart.grab().toImage());
}

TEST(StripChart, TheTimeAxisMovesOnAPageWhenAPointReachesItsEndAndTheLinesMoveWithIt)
{
    // A point every five seconds: few enough that a full render draws every one.
    constexpr std::int64_t kSparse = 5000;
    ShownChart stepwise(kVolts);
    // Of the two markers, the one at 30 seconds falls before the moved axis, which starts at
    // minute one, and the one at three minutes stays on it.
    stepwise.chart.addMarker({kStart + 30'000, Qt::red, QStringLiteral("Rx Low")});
    stepwise.chart.addMarker({kStart + 3 * kMinute, Qt::red, QStringLiteral("Rx Lock")});
    stepwise.add(kStart, kStart + 5 * kMinute, kSparse, 2, 4);
    // The newest point is five minutes in: the axis shows ten minutes before it and two more.
    EXPECT_EQ(stepwise.chart.fromUnixMs(), kStart - 6 * kMinute);
    EXPECT_EQ(stepwise.chart.toUnixMs(), kStart + 6 * kMinute);
    const int renders = stepwise.chart.fullRenders();
    // The end of a stretch is exclusive, so the extra kSparse puts the last point exactly on the
    // axis' end, at six minutes, and the axis does not move yet.
    stepwise.add(kStart + 5 * kMinute, kStart + 6 * kMinute + kSparse, kSparse, 2, 4);
    EXPECT_EQ(stepwise.chart.toUnixMs(), kStart + 6 * kMinute)
        << "up to the axis' end, the points are added alone";
    PaintCounter counter(stepwise.chart);
    // The last point is at eleven minutes: ten before it gives a start at minute one, two after it
    // an end at minute thirteen.
    stepwise.add(kStart + 6 * kMinute + kSparse, kStart + 11 * kMinute + kSparse, kSparse, 2, 4);
    QRegion painted;
    for (const QRegion& region : counter.regions)
        painted += region;
    // A quarter across the moved axis lies at minute four or earlier, inside what was drawn before
    // the move, so it should be shifted and not repainted.
    const QRect middle(stepwise.chart.width() / 4, stepwise.chart.height() / 2, 1, 1);
    EXPECT_FALSE(painted.intersects(middle)) << "what was on screen moved, and was not painted again";
    EXPECT_EQ(stepwise.chart.fromUnixMs(), kStart + kMinute)
        << "ten minutes before the newest point, to the minute";
    EXPECT_EQ(stepwise.chart.toUnixMs(), kStart + 13 * kMinute);
    ASSERT_EQ(stepwise.chart.markers().size(), 1U) << "markers before the axis are dropped";
    EXPECT_EQ(stepwise.chart.markers().front().caption, "Rx Lock");
    EXPECT_EQ(stepwise.chart.fullRenders(), renders) << "the lines drawn so far moved with the axis";

    ShownChart atOnce(kVolts);
    // Only the marker that survives the move is added, since the other would not be on this axis.
    atOnce.chart.addMarker({kStart + 3 * kMinute, Qt::red, QStringLiteral("Rx Lock")});
    atOnce.add(kStart, kStart + 11 * kMinute + kSparse, kSparse, 2, 4);
    EXPECT_EQ(stepwise.chart.grab().toImage(), atOnce.chart.grab().toImage());
}

TEST(StripChart, AFittingValueAxisWidensToWholeStepsAndAFixedOneStays)
{
    ShownChart degrees(kDegrees);
    degrees.add(kStart, kStart + kMinute); // 38.0 to 38.4 and 44.0 to 44.4
    // The axis narrows as well as widens: it began at 20 and now starts at 35.
    EXPECT_EQ(degrees.chart.valueLow(), 35);
    EXPECT_EQ(degrees.chart.valueHigh(), 50);
    const int renders = degrees.chart.fullRenders();
    const std::vector<PlotPoint> hot{{kStart + kMinute, 61.5}};
    degrees.chart.addPoints(0, hot);
    degrees.chart.showAdded();
    QApplication::processEvents();
    // 61.5 lies above 50, so the top goes to 65, a multiple of the step 5. Every value then has a
    // new height, which takes one full render.
    EXPECT_EQ(degrees.chart.valueHigh(), 65);
    EXPECT_EQ(degrees.chart.fullRenders(), renders + 1);

    ShownChart volts(kVolts);
    const std::vector<PlotPoint> over{{kStart, 7.5}};
    // 7.5 is beyond the axis, and an axis with Fit::Stay leaves it there.
    volts.chart.addPoints(0, over);
    EXPECT_EQ(volts.chart.valueLow(), 0);
    EXPECT_EQ(volts.chart.valueHigh(), 6);
}

// Widened in round steps, always symmetric, and never with a point on its edge.
TEST(StripChart, AnAxisAroundZeroWidensSymmetricallyToKeepThePointsOffItsEdges)
{
    // Only the distance from zero counts, not the sign. 4.4 still fits in 5, but -1.9 is too near
    // 2 and gives 5, and -19 gives 50, not 20.
    const struct {
        double farthest;
        double high;
    } cases[] = {{1.5, 2}, {-1.9, 5}, {4.4, 5}, {-5, 10}, {-19, 50}, {-100, 200}};
    for (const auto& c : cases) {
        // A new chart for each case, so that a range widened by one does not carry over to the
        // next.
        ShownChart perCent(kPerCent);
        perCent.add(kStart, kStart + kMinute, 200, -0.2, 0.1); // within a per cent of 0
        ASSERT_EQ(perCent.chart.valueHigh(), 2);
        const std::vector<PlotPoint> far{{kStart + kMinute, c.farthest}};
        perCent.chart.addPoints(0, far);
        EXPECT_EQ(perCent.chart.valueHigh(), c.high) << c.farthest;
        EXPECT_EQ(perCent.chart.valueLow(), -c.high) << c.farthest;
    }
}

// The strongest contrast of a pixel in `area` against `background`: where a
// text is all that is drawn on it, its colour's.
double strongest(const QImage& image, const QRect& area, const QColor& background)
{
    // 1 is the contrast of a colour with itself, the lowest there is.
    double found = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            found = std::max(found, contrastRatio(image.pixelColor(x, y), background));
    return found;
}

// Where the plot's background is drawn.
QRect plotArea(const QImage& image, const QColor& base)
{
    // Starts as a null rectangle, which a union ignores, and grows to the box around all pixels of
    // the base colour; lines and texts drawn inside do not shrink it.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == base)
                area |= QRect(x, y, 1, 1);
    return area;
}

TEST(StripChart, EveryTextReadsOnWhatItIsDrawnOnInEachTheme)
{
    // The lock colours the live plot marks its changes in.
    const QColor markers[] = {Qt::gray, Qt::blue, QColor(0x00, 0x99, 0x00), Qt::red};
    for (const Theme theme : kThemes) {
        // Set before the chart is built, so its palette is the theme's.
        applyTheme(theme);
        for (const QColor& marker : markers) {
            StripChart chart(QStringLiteral("Temperatures"), QStringLiteral("\u00B0C"), kDegrees, twoLines(),
                             kHistory);
            QFont large = chart.font(); // glyphs with solid cores, whose colour is the text's
            large.setPixelSize(32);
            chart.setFont(large);
            chart.resize(1200, 600);
            chart.addPoints(0,
                            points(kStart, kStart + kMinute, 21, 5000)); // low and late: clear of the caption
            // One minute into a twelve-minute axis, which is where markerX looks for it: a twelfth
            // of the plot's width.
            chart.addMarker({chart.fromUnixMs() + kMinute, marker, QStringLiteral("Rx Lock")});
            const QImage image = chart.grab().toImage();
            const QColor window = chart.palette().color(QPalette::Window);
            const QColor base = chart.palette().color(QPalette::Base);
            const QRect plot = plotArea(image, base);
            const std::string name = std::string(themeWord(theme)) + " " + marker.name().toStdString();
            // The strip above the plot lies on the window colour; stopping two pixels short keeps
            // the plot's edge out. 4.5 is the WCAG minimum for normal text.
            EXPECT_GE(strongest(image, QRect(0, 0, image.width(), plot.top() - 2), window), 4.5) << name;
            // The strip left of the plot, beside the value axis, is measured in the same way.
            EXPECT_GE(strongest(image, QRect(0, plot.top(), plot.left() - 2, plot.height()), window), 4.5)
                << name;
            const int markerX = plot.left() + plot.width() / 12;
            // Starts three pixels right of the marker's line, so that the caption's colour is
            // measured and not the line's.
            const QRect caption(markerX + 3, plot.top() + 1, chart.fontMetrics().horizontalAdvance("Rx Lock"),
                                chart.fontMetrics().height());
            EXPECT_GE(strongest(image, caption, base), 4.5) << name;
        }
    }
    // The theme holds for the whole application, so it is put back for the tests that follow.
    applyTheme(Theme::System);
}

} // namespace
} // namespace pelmora::test
