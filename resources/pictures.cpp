/*
 * Renders the built-in SVG drawings into transparent pixmaps sized for the screen's pixel ratio.
 * Each result is cached by name, size and ratio. Icons skip rendering and hand the resource path
 * to QIcon.
 */
#include "pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace qdl {

namespace {

QString PathOf(const QString& name) {
    return QStringLiteral(":/pictures/%1.svg").arg(name);
}

} // namespace

QPixmap Picture(const QString& name, QSize size) {
    // Without an application object the ratio falls back to 1.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // The ratio is part of the key, so one picture at 24x24 is cached apart for ratio 1 and ratio
    // 2.
    const QString key = QStringLiteral("qdl-picture:%1:%2x%3@%4")
                            .arg(name)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // At ratio 2, a 24x24 picture gets 48x48 device pixels, yet it is painted below with its
    // logical size.
    pixmap = QPixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    const QString path = PathOf(name);
    // A name not in the set (an empty one too) gives the empty picture, without a warning.
    if (QSvgRenderer svg; QFile::exists(path) && svg.load(path)) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    // Missing names are cached too, as transparent pixmaps.
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIcon PictureIcon(const QString& name) {
    return QIcon(PathOf(name));
}

} // namespace qdl
