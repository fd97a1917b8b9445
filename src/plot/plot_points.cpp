// SPDX-License-Identifier: MIT
#include "plot/plot_points.h"

#include <algorithm>

namespace pelmora {

// Thins a line for drawing by taking the extremes of equal runs of neighbouring points, the last
// run possibly shorter; no points or no buckets give an empty result.
std::vector<PlotPoint> plotPoints(std::span<const PlotPoint> points, std::size_t maxBuckets)
{
    std::vector<PlotPoint> drawn;
    if (points.empty() || maxBuckets == 0)
        return drawn;
    // Rounded up, so the runs can't outnumber the buckets: 10 points in 4 buckets make runs of 3,
    // 3, 3 and 1.
    const std::size_t run = (points.size() + maxBuckets - 1) / maxBuckets;
    drawn.reserve(2 * (points.size() + run - 1) / run);
    const auto lower = [](const PlotPoint& a, const PlotPoint& b) { return a.value < b.value; };
    for (auto first = points.begin(); first != points.end();) {
        const auto end = first + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                     run, static_cast<std::size_t>(points.end() - first)));
        const auto low = std::min_element(first, end, lower);
        const auto high = std::max_element(first, end, lower);
        const auto earlier = std::min(low, high);
        const auto later = std::max(low, high);
        drawn.push_back(*earlier);
        // A flat run or a run of one gives a single point.
        if (later != earlier)
            drawn.push_back(*later);
        first = end;
    }
    return drawn;
}

} // namespace pelmora
