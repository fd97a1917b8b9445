// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pelmora {

struct PlotPoint {
    std::int64_t unixMs;
    double value;

    bool operator==(const PlotPoint&) const = default;
};

// Points to draw from a line's points in time order, at most two per bucket:
// the points are cut into no more than maxBuckets runs, and each run gives its
// lowest and highest point in time order, so a plot as wide as the buckets
// draws every spike while its cost stays bounded.
[[nodiscard]] std::vector<PlotPoint> plotPoints(std::span<const PlotPoint> points, std::size_t maxBuckets);

} // namespace pelmora
