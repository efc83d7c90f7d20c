/*
 * Finds a text colour that stands out from a background, judged by the contrast ratio of their
 * luminances. readableOn() tries the wanted colour, then the alternatives in their order, then
 * lighter or darker steps of the wanted colour, and takes the first that reaches
 * kReadableContrast.
 */
#include "components/ReadableColour.h"

#include <algorithm>
#include <cmath>

namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

}  // namespace

// The order of the arguments does not matter. The ratio runs from 1 for equal luminance to 1.05 /
// 0.05 = 21 for black and white.
double contrastRatio(const QColor& first, const QColor& second) {
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableOn(const QColor& background, const QColor& wanted, std::initializer_list<QColor> alternatives) {
    if (contrastRatio(wanted, background) >= kReadableContrast) {
        return wanted;
    }
    for (const QColor& alternative : alternatives) {
        if (alternative.isValid() && contrastRatio(alternative, background) >= kReadableContrast) {
            return alternative;
        }
    }
    // Lighter or darker, whichever stands out more from the background, in the same hue and
    // saturation: the first of 64 steps that is readable stays as near the wanted colour as can be.
    const bool lighter = contrastRatio(Qt::white, background) >= contrastRatio(Qt::black, background);
    const QColor hsl = wanted.toHsl();
    const double from = hsl.lightnessF();
    const double to = lighter ? 1.0 : 0.0;
    constexpr int kSteps = 64;
    for (int step = 1; step <= kSteps; ++step) {
        // From 0.4 towards 1.0, step 16 gives 0.4 + 0.6 * 16 / 64 = 0.55, and step 64 lands on the
        // end itself.
        const double lightness = from + (to - from) * step / kSteps;
        const QColor candidate =
            QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), static_cast<float>(lightness)).toRgb();
        if (contrastRatio(candidate, background) >= kReadableContrast) {
            return candidate;
        }
    }
    // Reached when no step, not even the last, meets the limit.
    return lighter ? QColor(Qt::white) : QColor(Qt::black);
}
