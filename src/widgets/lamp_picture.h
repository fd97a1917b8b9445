// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

class QImage;
class QPainter;

namespace pelmora {

enum class LedColor { Red, Green, Yellow, Blue };
enum class LedMode { On, Off, Disabled };
enum class LedShape { Round, Square };

// A lamp's cell is 16 x 16 logical pixels at 100 %; the lamp fills the 11 x 11 at 2 .. 12.
inline constexpr int kLampCellSize = 16;

// Draws the lamp from shapes into the cell at the painter's origin, in
// logical pixels, so it is as sharp as the device painted on.
void paintLamp(QPainter& painter, LedColor colour, LedMode mode, LedShape shape);

// The lamp drawn for a device-pixel ratio into a cell of `cell` x `cell`
// logical pixels, see-through around it. Each look is drawn once per ratio
// and cell size and kept for the process.
[[nodiscard]] const QImage& lampPicture(LedColor colour, LedMode mode, LedShape shape, qreal ratio,
                                        int cell = kLampCellSize);

// How many pictures have been drawn so far, for the tests of the cache.
[[nodiscard]] int lampRenderCount();

} // namespace pelmora
