// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QColor>

class QPalette;

namespace pelmora {

// Whether a palette draws light text on a dark window: pictures under it are
// drawn dark too.
[[nodiscard]] bool isDarkPalette(const QPalette& palette);

// A picture's colour for a dark window: its luminance mirrored so that every
// two colours keep their contrast ratio (white becomes a dark grey, dark lines
// light), its hue and saturation kept. Colours darker than that
// dark grey all become white.
[[nodiscard]] QColor darkCounterpart(const QColor& colour);

// The SVG document with every colour of its fills, strokes and stops
// replaced by its dark counterpart.
[[nodiscard]] QByteArray darkenedSvg(const QByteArray& svg);

} // namespace pelmora
