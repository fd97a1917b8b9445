// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>

#include <array>
#include <vector>

namespace pelmora {

// The zooms "Zoom In" and "Zoom Out" step through, in per cent. "Fit to
// Window" may land between them, never outside.
inline constexpr std::array<int, 11> kZoomSteps{50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200};
inline constexpr int kSmallestZoom = kZoomSteps.front();
inline constexpr int kLargestZoom = kZoomSteps.back();

// The smallest zoom a window takes by itself (first start, a window larger
// than its screen): the dialog font at 6.4 pt, 8.5 logical pixels, is the
// smallest text we ask anyone to read. Below it the window scrolls instead.
inline constexpr int kSmallestFittingZoom = 80;

// The next step above `zoom`, or the largest.
[[nodiscard]] int zoomedIn(int zoom);
// The next step below `zoom`, or the smallest.
[[nodiscard]] int zoomedOut(int zoom);
// Within the steps' range.
[[nodiscard]] int boundedZoom(int zoom);

// The largest zoom at which content of `units` dialog units fits `room`
// pixels, within the steps' range.
[[nodiscard]] int zoomToFit(const QSize& units, const QSize& room);

// The largest step from 100 % down to kSmallestFittingZoom at which content
// of `units` dialog units fits `room`; the smallest of them where none does.
[[nodiscard]] int fittingZoom(const QSize& units, const QSize& room);

// The steps a window takes by itself, largest first.
[[nodiscard]] std::vector<int> fittingZooms();

} // namespace pelmora
