// The data file's colours (0x00BBGGRR) as Qt colours, and back.
#pragma once

#include "dataloggerdoc.h"

#include <QColor>

namespace qdl {

inline QColor ToQColor(Colour c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

inline Colour FromQColor(const QColor& c) {
    return Rgb(c.red(), c.green(), c.blue());
}

} // namespace qdl
