// SPDX-License-Identifier: MIT
#pragma once

#include "telemetry/telemetry_csv.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace pelmora {

struct PlotPoint {
    std::int64_t unixMs;
    double value;

    bool operator==(const PlotPoint&) const = default;
};

// One readout of a board's samples as points to draw, at most two per
// bucket: the samples are cut into no more than maxBuckets runs, and each run
// gives its lowest and highest point in time order, so a plot as wide as the
// buckets draws every spike while its cost stays bounded.
[[nodiscard]] std::vector<PlotPoint> plotPoints(const std::deque<TelemetrySample>& samples,
                                                std::size_t readout, std::size_t maxBuckets);

} // namespace pelmora
