/*
 * Computes the sRGB relative luminance of a colour and the contrast ratio of two colours, which
 * comes out the same in either order because the lighter one always goes on top.
 */
#include "contrast.h"

#include <QColor>
#include <algorithm>
#include <cmath>

namespace qdl {

namespace {

double LinearChannel(double c) {
    // Undoes the sRGB gamma curve: a channel of 0.5 becomes about 0.214.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * LinearChannel(rgb.redF()) + 0.7152 * LinearChannel(rgb.greenF()) +
           0.0722 * LinearChannel(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace qdl
