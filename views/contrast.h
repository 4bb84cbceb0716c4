// The contrast of text on its background as the web's accessibility guidelines measure it:
// relative luminance of each colour, then (lighter + 0.05) / (darker + 0.05), from 1 to 21.
// Body text wants at least 4.5.
#pragma once

class QColor;

namespace qdl {

inline constexpr double kReadableContrast = 4.5;

double RelativeLuminance(const QColor& colour);
double ContrastRatio(const QColor& a, const QColor& b);

} // namespace qdl
