// Fonts asked for by height and average character width in device pixels, the way the
// list's fonts are given.
#pragma once

#include <QFont>

class QPaintDevice;

namespace qdl {

enum class FontHeight {
    Character, // the height of the characters (em)
    Cell,      // the whole line a character takes, ascent plus descent
};

// font at that height on device, stretched so that its average character is width pixels
// wide (width 0 keeps the natural width).
QFont FitFont(QFont font, int height, int width, const QPaintDevice* device, FontHeight kind);

} // namespace qdl
