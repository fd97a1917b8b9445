// SPDX-License-Identifier: MIT
#include "ui/zoom_steps.h"

#include "ui/dialog_units.h"

#include <algorithm>

namespace pelmora {
namespace {

// boundedTo takes the smaller of the two widths and of the two heights, so the sizes stay equal
// only when neither side exceeds the room; an exact fit counts.
bool fits(const QSize& units, int zoom, const QSize& room)
{
    return dialogUnitsToPixels(units, zoom).boundedTo(room) == dialogUnitsToPixels(units, zoom);
}

} // namespace

int zoomedIn(int zoom)
{
    // upper_bound passes over a step equal to zoom, so 100 and 103 both give 110.
    const auto above = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom);
    return above == kZoomSteps.end() ? kLargestZoom : *above;
}

int zoomedOut(int zoom)
{
    // The first step not below zoom has the answer just before it: 100 gives 90, 103 gives 100.
    const auto below = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom);
    return below == kZoomSteps.begin() ? kSmallestZoom : *(below - 1);
}

int boundedZoom(int zoom)
{
    return std::clamp(zoom, kSmallestZoom, kLargestZoom);
}

int zoomToFit(const QSize& units, const QSize& room)
{
    int zoom = kLargestZoom;
    // Goes down by single per cents, so the result may lie between steps.
    while (zoom > kSmallestZoom && !fits(units, zoom, room))
        --zoom;
    return zoom;
}

std::vector<int> fittingZooms()
{
    std::vector<int> zooms;
    for (const int step : kZoomSteps) {
        if (step >= kSmallestFittingZoom && step <= kActualSize)
            zooms.insert(zooms.begin(), step);
    }
    return zooms;
}

int fittingZoom(const QSize& units, const QSize& room)
{
    for (const int zoom : fittingZooms()) {
        if (fits(units, zoom, room))
            return zoom;
    }
    return kSmallestFittingZoom;
}

} // namespace pelmora
