/*
 * Measures the contrast of two colours from their relative luminance and shifts a text colour's
 * lightness until it stands out enough from its background.
 */
#include "plot/readablecolor.h"

#include <algorithm>
#include <cmath>

namespace {

double channel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &color)
{
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableColor(const QColor &color, const QColor &background, double minimumContrast)
{
    if (!color.isValid() || !background.isValid() || contrastRatio(color, background) >= minimumContrast)
        return color;
    // Around 0.18 black and white contrast about equally with the background, (0.18 + 0.05) / 0.05
    // = 4.6 against 1.05 / 0.23 = 4.57, so the direction with more room is taken.
    const bool darken = luminance(background) > 0.18;
    const QColor hsl = color.toHsl();
    const double hue = hsl.hslHueF(), saturation = hsl.hslSaturationF();
    double lightness = hsl.lightnessF();
    QColor result = color;
    // Fifty steps of 0.02 cover the whole lightness range; the loop ends at black or white at the
    // latest.
    for (int i = 0; i < 100 && contrastRatio(result, background) < minimumContrast; ++i) {
        lightness = std::clamp(lightness + (darken ? -0.02 : 0.02), 0.0, 1.0);
        result = QColor::fromHslF(hue, saturation, lightness, color.alphaF());
        if (lightness <= 0 || lightness >= 1)
            break;
    }
    return result;
}
