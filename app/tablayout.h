// Where a data window puts its tab strip's display area and the view inside it.
#pragma once

#include <QRect>
#include <QSize>

namespace qdl {

// The display area below a tab strip of stripHeight in a client area of that size, as
// edges: right and bottom one past the last pixel.
struct TabDisplay {
    int left = 0, top = 0, right = 0, bottom = 0;
};
TabDisplay DisplayAreaOf(QSize client, int stripHeight);

// The view: from the left edge at the display area's top, as wide as the display area's
// right edge plus 5, and stopping 20 pixels short of the display area's bottom.
QRect ViewRect(const TabDisplay& display);

} // namespace qdl
