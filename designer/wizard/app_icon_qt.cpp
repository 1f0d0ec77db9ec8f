#include "designer/wizard/app_icon_qt.h"

#include "common/install_layout.h"
#include "designer/shell/text_qt.h"

#include <QPainter>
#include <QPixmap>

namespace twk {
namespace {

// A page with a header bar and a menu column, in the colours of the shipped frameworks.
QIcon drawnIcon() {
    QIcon icon;
    for (int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal unit = size / 16.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xff, 0xff, 0xff));
        painter.drawRoundedRect(QRectF(unit, unit, 14 * unit, 14 * unit), unit, unit);
        painter.setBrush(QColor(0x1f, 0x3b, 0x66));
        painter.drawRect(QRectF(unit, unit, 14 * unit, 4 * unit));
        painter.setBrush(QColor(0xf2, 0xc1, 0x4e));
        painter.drawRect(QRectF(2 * unit, 2 * unit, 2 * unit, 2 * unit));
        painter.setBrush(QColor(0xd7, 0xe3, 0xf4));
        painter.drawRect(QRectF(unit, 5 * unit, 4 * unit, 10 * unit));
        painter.setPen(QPen(QColor(0x1f, 0x3b, 0x66), unit / 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(unit, unit, 14 * unit, 14 * unit), unit, unit);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon tarnwickIcon() {
    // The icon the build draws and the installation ships beside the programs; the desktop
    // theme's icon of the installed program; a drawn one when neither is there.
    const QIcon shipped(pathToQt(applicationIconFile()));
    return QIcon::fromTheme(QStringLiteral("tarnwick"),
                            shipped.availableSizes().isEmpty() ? drawnIcon() : shipped);
}

} // namespace twk
