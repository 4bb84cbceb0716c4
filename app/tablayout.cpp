#include "tablayout.h"

#include "ids.h"

#include <algorithm>

namespace qdl {

using namespace ids::mainframe;

TabDisplay DisplayAreaOf(QSize client, int stripHeight) {
    // The strip's frame takes 2 pixels at the top and left, and the right margin is the
    // view's extra width, so the view ends flush with the window's right edge.
    TabDisplay d;
    d.left = 2;
    d.top = stripHeight + 2;
    d.right = std::max(d.left, client.width() - kViewExtraWidth);
    d.bottom = std::max(d.top, client.height() - 2);
    return d;
}

QRect ViewRect(const TabDisplay& display) {
    const int height = std::max(0, display.bottom - display.top - kViewBottomGap);
    return QRect(0, display.top, display.right + kViewExtraWidth, height);
}

} // namespace qdl
