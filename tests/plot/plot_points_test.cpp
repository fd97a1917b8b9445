// SPDX-License-Identifier: MIT
#include "plot/plot_points.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelmora::test {
namespace {

// A line reading the given degrees, a point every 200 ms.
std::vector<PlotPoint> temperatures(const std::vector<double>& degrees)
{
    std::vector<PlotPoint> points;
    std::int64_t t = 0;
    for (const double d : degrees) {
        points.push_back({t, d});
        t += 200;
    }
    return points;
}

TEST(PlotPoints, FewSamplesAreDrawnAsTheyAre)
{
    // Three samples are far below the 600 asked for, so times and values come back unchanged.
    EXPECT_EQ(plotPoints(temperatures({38, 39, 37}), 600),
              (std::vector<PlotPoint>{{0, 38}, {200, 39}, {400, 37}}));
    EXPECT_TRUE(plotPoints({}, 600).empty());
}

TEST(PlotPoints, ManySamplesKeepEachRunsLowAndHighInTimeOrder)
{
    // Two runs of four: the first keeps 38 at 0 and 50 at 200, the second 30 at 800 and 38 at
    // 1000, the first of its equal highs.
    EXPECT_EQ(plotPoints(temperatures({38, 50, 38, 38, 30, 38, 38, 38}), 2),
              (std::vector<PlotPoint>{{0, 38}, {200, 50}, {800, 30}, {1000, 38}}));
}

TEST(PlotPoints, ASpikeInTenMinutesOfRecordsSurvivesAndThePointsStayBounded)
{
    std::vector<double> degrees(3000, 38.0);
    degrees[1234] = 90.0F;
    const auto points = plotPoints(temperatures(degrees), 600);
    // 600 runs with a low and a high each give at most 1200 points.
    EXPECT_LE(points.size(), 1200U);
    // The spike must keep its own time, 1234 * 200 ms, as well as its value.
    EXPECT_NE(std::find(points.begin(), points.end(), PlotPoint{1234 * 200, 90.0F}), points.end());
}

} // namespace
} // namespace pelmora::test
