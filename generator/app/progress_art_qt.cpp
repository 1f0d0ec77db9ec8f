/*
 * Paints the progress window's picture and icon in code. Both go through one wheel routine that
 * takes all its measures from the rectangle it is given, so the same drawing serves a 16-pixel
 * icon and a larger picture. The picture is built back to front: sky, hills, water, wheel, each
 * layer covering part of what lies below.
 */
#include "generator/app/progress_art_qt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace twk::generator {
namespace {

constexpr int wheelSpokes = 8;
constexpr double pi = 3.14159265358979323846;

// A mill wheel: rim, hub and spokes, centred in rect.
void drawWheel(QPainter& painter, const QRectF& rect, const QColor& colour) {
    QPointF centre = rect.center();
    double radius = std::min(rect.width(), rect.height()) / 2.0;
    // The line grows with the wheel but stays at least 1 pixel wide: radius 7 gives about 1.2,
    // radius 23 about 3.8.
    painter.setPen(QPen(colour, std::max(1.0, radius / 6.0)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius * 0.85, radius * 0.85);
    for (int spoke = 0; spoke < wheelSpokes; ++spoke) {
        double angle = spoke * 2.0 * pi / wheelSpokes;
        QPointF outer(centre.x() + std::cos(angle) * radius * 0.85,
                      centre.y() + std::sin(angle) * radius * 0.85);
        painter.drawLine(centre, outer);
        QPointF paddle(centre.x() + std::cos(angle) * radius,
                       centre.y() + std::sin(angle) * radius);
        painter.drawLine(outer, paddle);
    }
    // The brush is set only now, so the rim stays an open ring and just the hub is filled.
    painter.setBrush(colour);
    painter.drawEllipse(centre, radius * 0.18, radius * 0.18);
}

} // namespace

QPixmap progressPicture(QSize size) {
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0.0, QColor(0x9c, 0xc8, 0xe8));
    sky.setColorAt(0.6, QColor(0xe8, 0xf2, 0xf8));
    painter.fillRect(picture.rect(), sky);

    // The hills and the tarn below them.
    QPainterPath hills;
    hills.moveTo(0, size.height() * 0.62);
    hills.cubicTo(size.width() * 0.3, size.height() * 0.35, size.width() * 0.55,
                  size.height() * 0.7, size.width(), size.height() * 0.5);
    hills.lineTo(size.width(), size.height());
    hills.lineTo(0, size.height());
    painter.fillPath(hills, QColor(0x4f, 0x7d, 0x4a));
    painter.fillRect(QRectF(0, size.height() * 0.75, size.width(), size.height() * 0.25),
                     QColor(0x2e, 0x5c, 0x8a));

    // In a picture of 100 by 100 the wheel spans x 22 to 77 and y 44.5 to 99.5. Its size follows
    // the width alone, so a clearly wider picture would cut it off at the bottom.
    double wheel = size.width() * 0.55;
    drawWheel(painter, QRectF(size.width() * 0.22, size.height() * 0.72 - wheel / 2, wheel, wheel),
              QColor(0x6b, 0x42, 0x1e));
    return picture;
}

QIcon generatorIcon() {
    QIcon icon;
    for (int side : {16, 32, 48}) {
        QPixmap pixmap(side, side);
        // A new pixmap holds undefined pixels and the wheel leaves its corners unpainted, so it is
        // cleared before drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        drawWheel(painter, QRectF(1, 1, side - 2, side - 2), QColor(0x2e, 0x5c, 0x8a));
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace twk::generator
