// SPDX-License-Identifier: MIT
#include "ui/contrast.h"

#include <algorithm>
#include <cmath>

namespace pelmora {
namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The ratio's luminance offset for a surround's flare.
constexpr double kFlare = 0.05;

} // namespace

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + kFlare) / (std::min(la, lb) + kFlare);
}

QColor withLuminance(const QColor& colour, double luminance)
{
    // Every channel grows with HSL lightness, so luminance does too: halve the interval.
    const QColor hsl = colour.toHsl();
    const float hue = std::max(0.0F, hsl.hslHueF()); // -1 for greys, whose hue does not matter
    const float saturation = hsl.hslSaturationF();
    float low = 0;
    float high = 1;
    for (int step = 0; step < 24; ++step) {
        const float middle = (low + high) / 2;
        if (relativeLuminance(QColor::fromHslF(hue, saturation, middle)) < luminance)
            low = middle;
        else
            high = middle;
    }
    QColor found = QColor::fromHslF(hue, saturation, (low + high) / 2);
    found.setAlphaF(colour.alphaF());
    return QColor::fromRgba(found.rgba()); // in 8-bit channels, as drawn
}

QColor readableOn(const QColor& colour, const QColor& background, double ratio)
{
    if (contrastRatio(colour, background) >= ratio)
        return colour;
    // A hair beyond the ratio, so that rounding to 8-bit channels keeps it.
    const double wanted = ratio * 1.01;
    const double backgroundLuminance = relativeLuminance(background);
    const double darker = (backgroundLuminance + kFlare) / wanted - kFlare;
    const double lighter = (backgroundLuminance + kFlare) * wanted - kFlare;
    // Away from the background the way there is room; darker where both have.
    const bool goDarker = darker >= 0 && (lighter > 1 || relativeLuminance(colour) <= backgroundLuminance);
    if (goDarker)
        return withLuminance(colour, darker);
    return withLuminance(colour, std::min(1.0, lighter));
}

} // namespace pelmora
