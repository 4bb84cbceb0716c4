/*
 * Picks the screen size for layouts: the fixed headless size on the offscreen or minimal platform,
 * or when there is no primary screen with a size.
 */
#include "screensize.h"

#include <QGuiApplication>
#include <QScreen>

namespace qdl {

QSize ScreenSize() {
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen" || platform == u"minimal")
        return kHeadlessScreen;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->size().isEmpty())
        return kHeadlessScreen;
    return screen->size();
}

} // namespace qdl
