#include "images.h"

#include "ids.h"

#include <QPainter>
#include <QPainterPath>

namespace qdl {

using namespace ids::mainframe;

namespace {

void DrawSave(QPainter& p, const QColor& ink) {
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(4, 4, 20, 20), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 5, 12, 7));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(9, 16, 10, 7));
}

void DrawOpen(QPainter& p, const QColor& ink) {
    p.setBrush(ink.lighter(130));
    QPainterPath back;
    back.moveTo(3, 8);
    back.lineTo(10, 8);
    back.lineTo(12, 10);
    back.lineTo(23, 10);
    back.lineTo(23, 23);
    back.lineTo(3, 23);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(ink);
    QPolygonF front({QPointF(6, 13), QPointF(26, 13), QPointF(23, 23), QPointF(3, 23)});
    p.drawPolygon(front);
}

void DrawPrint(QPainter& p, const QColor& ink) {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 3, 12, 9));
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(3, 11, 22, 10), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 17, 12, 8));
}

void DrawSettings(QPainter& p, const QColor& ink) {
    p.setBrush(ink);
    p.save();
    p.translate(14, 14);
    for (int i = 0; i < 8; ++i) {
        p.drawRect(QRectF(-2.5, -12, 5, 6));
        p.rotate(45);
    }
    p.restore();
    p.drawEllipse(QPointF(14, 14), 8, 8);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(14, 14), 3, 3);
}

void DrawRead(QPainter& p, const QColor& ink) {
    // A logger with an arrow from it into the computer.
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(4, 2, 10, 16), 2, 2);
    p.setBrush(QColor(170, 230, 170));
    p.drawRect(QRectF(6, 4, 6, 5));
    p.setBrush(ink.darker(120));
    QPolygonF arrow({QPointF(17, 8), QPointF(21, 8), QPointF(21, 15), QPointF(25, 15),
                     QPointF(19, 22), QPointF(13, 15), QPointF(17, 15)});
    p.drawPolygon(arrow);
    p.drawRect(QRectF(4, 23, 21, 3));
}

void DrawHelp(QPainter& p, const QColor& ink) {
    p.setBrush(ink);
    p.drawEllipse(QRectF(3, 3, 22, 22));
    QFont font = p.font();
    font.setPixelSize(17);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 3, 22, 22), Qt::AlignCenter, QStringLiteral("?"));
}

QColor InkOf(int image) {
    static const QColor inks[kToolImageCount] = {QColor(40, 80, 160),  QColor(200, 150, 40),
                                                 QColor(90, 90, 90),   QColor(60, 110, 60),
                                                 QColor(30, 120, 150), QColor(40, 90, 190)};
    return inks[image];
}

QPixmap ToGrey(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = 128 + qGray(line[x]) / 3;
            line[x] = qRgba(g, g, g, qAlpha(line[x]) / 2);
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

QPixmap ToolImage(int image, ImageState state) {
    QPixmap pixmap(kToolImageSize, kToolImageSize);
    pixmap.fill(Qt::transparent);
    if (image < 0 || image >= kToolImageCount)
        return pixmap;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = state == ImageState::Hot ? InkOf(image).lighter(140) : InkOf(image);
    p.setPen(QPen(ink.darker(160), 1));
    switch (image) {
    case 0:
        DrawSave(p, ink);
        break;
    case 1:
        DrawOpen(p, ink);
        break;
    case 2:
        DrawPrint(p, ink);
        break;
    case 3:
        DrawSettings(p, ink);
        break;
    case 4:
        DrawRead(p, ink);
        break;
    default:
        DrawHelp(p, ink);
        break;
    }
    p.end();
    return state == ImageState::Disabled ? ToGrey(pixmap) : pixmap;
}

QIcon ToolIcon(int image) {
    QIcon icon;
    if (image < 0 || image >= kToolImageCount)
        return icon;
    icon.addPixmap(ToolImage(image, ImageState::Normal), QIcon::Normal);
    icon.addPixmap(ToolImage(image, ImageState::Hot), QIcon::Active);
    icon.addPixmap(ToolImage(image, ImageState::Disabled), QIcon::Disabled);
    return icon;
}

QPixmap TreeImage(IconPair pair, bool open) {
    QPixmap pixmap(kTreeIconWidth, kTreeIconHeight);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QColor body;
    switch (pair) {
    case IconPair::CarbonDioxide:
        body = QColor(230, 230, 235);
        break;
    case IconPair::Probe:
        body = QColor(250, 200, 60);
        break;
    case IconPair::Family590:
        body = QColor(70, 120, 200);
        break;
    }
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(5.5, 1.5, 19, 26), 4, 4);
    p.setBrush(open ? QColor(150, 230, 150) : QColor(190, 200, 190));
    p.drawRect(QRectF(8.5, 4.5, 13, 8));
    if (pair == IconPair::Probe) {
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(QRectF(13.5, 27.5, 3, 4));
    }
    // The open state: a green light and a cable; idle: a dark light.
    p.setBrush(open ? QColor(0, 200, 0) : QColor(110, 110, 110));
    p.drawEllipse(QPointF(15, 20), 3, 3);
    if (open) {
        p.setPen(QPen(QColor(0, 140, 0), 2));
        p.drawLine(QPointF(25, 14), QPointF(29, 14));
    }
    return pixmap;
}

} // namespace qdl
