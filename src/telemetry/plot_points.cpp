// SPDX-License-Identifier: MIT
#include "telemetry/plot_points.h"

#include <algorithm>

namespace pelmora {

// Thins a board's samples for drawing by cutting them into equal runs, the last perhaps shorter,
// and keeping the extremes of each. The readout must be a valid index into the samples' readouts.
std::vector<PlotPoint> plotPoints(const std::deque<TelemetrySample>& samples, std::size_t readout,
                                  std::size_t maxBuckets)
{
    std::vector<PlotPoint> points;
    if (samples.empty() || maxBuckets == 0)
        return points;
    // Rounded up so the runs never outnumber the buckets: 10 samples in 4 buckets give runs of 3,
    // 3, 3 and 1.
    const std::size_t run = (samples.size() + maxBuckets - 1) / maxBuckets;
    points.reserve(2 * (samples.size() + run - 1) / run);
    const auto valueOf = [readout](const TelemetrySample& s) { return s.values.readouts[readout]; };
    for (auto first = samples.begin(); first != samples.end();) {
        const auto end = first + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                     run, static_cast<std::size_t>(samples.end() - first)));
        const auto lower = [&](const TelemetrySample& a, const TelemetrySample& b) {
            return valueOf(a) < valueOf(b);
        };
        const auto low = std::min_element(first, end, lower);
        const auto high = std::max_element(first, end, lower);
        // Iterator order is sample order, which puts the two extremes back in sequence.
        const auto earlier = std::min(low, high);
        const auto later = std::max(low, high);
        points.push_back({earlier->unixMs, valueOf(*earlier)});
        // In a flat or single-sample run both searches return the first element, so one point is
        // enough.
        if (later != earlier)
            points.push_back({later->unixMs, valueOf(*later)});
        first = end;
    }
    return points;
}

} // namespace pelmora
