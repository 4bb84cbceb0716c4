/*
 * Sets a font's pixel size to a height and can rescale it so ascent plus descent fills that
 * height. It then stretches the font so its average character is a given number of pixels wide.
 */
#include "fontfit.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace qdl {

QFont FitFont(QFont font, int height, int width, const QPaintDevice* device, FontHeight kind) {
    height = std::max(height, 1);
    font.setPixelSize(height);
    if (kind == FontHeight::Cell) {
        const QFontMetricsF fm(font, device);
        const double cell = fm.ascent() + fm.descent();
        // E.g. height 20 with ascent plus descent 25 gives pixel size 16, so the whole line comes
        // out near 20 pixels.
        if (cell > 0)
            font.setPixelSize(std::max(1, static_cast<int>(height * height / cell)));
    }
    if (width > 0) {
        const QFontMetricsF fm(font, device);
        const double natural = fm.averageCharWidth();
        if (natural > 0)
            font.setStretch(
                std::clamp(static_cast<int>(std::lround(100.0 * width / natural)), 1, 4000));
    }
    return font;
}

} // namespace qdl
