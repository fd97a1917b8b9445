// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>

namespace pelmora {

// WCAG 2's relative luminance of an sRGB colour: 0 black to 1 white.
[[nodiscard]] double relativeLuminance(const QColor& colour);

// WCAG 2's contrast ratio of two colours: 1 (the same) to 21 (black and white).
[[nodiscard]] double contrastRatio(const QColor& a, const QColor& b);

// The colour of the same hue and saturation whose relative luminance is
// `luminance` (0 to 1), as near as 8-bit channels come.
[[nodiscard]] QColor withLuminance(const QColor& colour, double luminance);

// `colour`, or where it stands at less than `ratio` against `background`,
// its hue made just dark or light enough to stand at `ratio`.
[[nodiscard]] QColor readableOn(const QColor& colour, const QColor& background, double ratio);

} // namespace pelmora
