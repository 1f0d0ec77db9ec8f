/*
 * Supplies the icon for a command id: the desktop theme's where the table names one and the theme
 * has it, otherwise a small picture painted here. editorIcon searches the table from iconSources,
 * and drawnIcon gives the entry's Drawing a transparent pixmap to paint on. The draw functions use
 * fixed coordinates for a canvas of 16 by 15 pixels, so changing the size constants means
 * reworking them.
 */
#include "designer/editor/editor_icons_qt.h"

#include "designer/editor/editor_command_table.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>
#include <functional>

namespace twk {
namespace {

constexpr int iconWidth = 16;
constexpr int iconHeight = 15;
const QColor ink(32, 32, 32);
const QColor accent(0, 0, 140);

using Drawing = std::function<void(QPainter&)>;

void drawLetters(QPainter& p, const QString& letters, bool bold, bool italic, bool underline) {
    QFont font(QStringLiteral("Sans Serif"));
    // If the named family is not installed, the hint makes Qt choose another sans serif font.
    font.setStyleHint(QFont::SansSerif);
    // A pair such as "H1" gets 9 pixels to leave room for both letters, a single "B" gets 12.
    font.setPixelSize(letters.size() > 1 ? 9 : 12);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRect(0, 0, iconWidth, iconHeight), Qt::AlignCenter, letters);
}

Drawing letters(const char* text, bool bold = true, bool italic = false, bool underline = false) {
    // The drawing outlives this call, so it captures by copy; of text only the pointer is copied,
    // so pass string literals.
    return [=](QPainter& p) { drawLetters(p, QString::fromLatin1(text), bold, italic, underline); };
}

void drawCut(QPainter& p) {
    p.setPen(QPen(ink, 1.2));
    p.drawLine(QPointF(4, 1), QPointF(10, 10));
    p.drawLine(QPointF(12, 1), QPointF(6, 10));
    p.setPen(QPen(accent, 1.4));
    p.drawEllipse(QPointF(4.5, 11.5), 2.5, 2.5);
    p.drawEllipse(QPointF(11.5, 11.5), 2.5, 2.5);
}

void drawPage(QPainter& p, const QRectF& r) {
    p.setPen(ink);
    p.setBrush(Qt::white);
    p.drawRect(r);
    // Text lines stop more than a pixel above the bottom edge: a page from 1.5 to 10.5 gets them
    // at 4, 6 and 8.
    for (qreal y = r.top() + 2.5; y < r.bottom() - 1; y += 2) {
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    }
}

void drawCopy(QPainter& p) {
    drawPage(p, QRectF(1.5, 1.5, 8, 9));
    // Drawn second, so its white fill covers the corner of the page behind.
    drawPage(p, QRectF(6.5, 4.5, 8, 9));
}

void drawPaste(QPainter& p) {
    p.setPen(ink);
    p.setBrush(QColor(190, 140, 70));
    p.drawRect(QRectF(1.5, 2.5, 10, 11));
    p.setBrush(Qt::gray);
    p.drawRect(QRectF(4.5, 1.5, 4, 2));
    drawPage(p, QRectF(7.5, 6.5, 7, 8));
}

void drawLink(QPainter& p) {
    p.setPen(QPen(accent, 1.6));
    // Without a fill both outlines stay visible where the links overlap, from x = 7 to 9.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1, 5, 8, 5), 2.5, 2.5);
    p.drawRoundedRect(QRectF(7, 5, 8, 5), 2.5, 2.5);
}

void drawImage(QPainter& p) {
    p.setPen(ink);
    p.setBrush(QColor(200, 225, 255));
    p.drawRect(QRectF(0.5, 1.5, 15, 12));
    QPainterPath hill;
    hill.moveTo(1, 13);
    hill.lineTo(6, 6);
    hill.lineTo(9, 10);
    hill.lineTo(11, 8);
    hill.lineTo(15, 13);
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 140, 60));
    p.drawPath(hill);
    p.setBrush(QColor(240, 200, 0));
    p.drawEllipse(QPointF(12, 4.5), 1.5, 1.5);
}

struct IconSource {
    int id;
    const char* themeName; // nullptr: always drawn
    Drawing draw;
};

const std::array<IconSource, 12>& iconSources() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::array<IconSource, 12> sources = {{
        {idCut, "edit-cut", drawCut},
        {idCopy, "edit-copy", drawCopy},
        {idPaste, "edit-paste", drawPaste},
        {idHeadline1, nullptr, letters("H1")},
        {idHeadline2, nullptr, letters("H2")},
        {idParagraph, nullptr, letters("P")},
        {idInline, nullptr, letters("IL", true, true)},
        {idBold, "format-text-bold", letters("B")},
        {idItalic, "format-text-italic", letters("I", false, true)},
        {idUnderline, "format-text-underline", letters("U", false, false, true)},
        {idLink, "insert-link", drawLink},
        {idImage, "insert-image", drawImage},
    }};
    return sources;
}

QIcon drawnIcon(const Drawing& draw) {
    QPixmap pixmap(iconWidth, iconHeight);
    // A new pixmap's contents are undefined, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw(painter);
    return QIcon(pixmap);
}

} // namespace

QIcon editorIcon(int commandId) {
    for (const IconSource& source : iconSources()) {
        if (source.id != commandId || !source.draw) {
            continue;
        }
        // Asked first because fromTheme gives an empty icon for a name the theme lacks.
        if (source.themeName && QIcon::hasThemeIcon(QString::fromLatin1(source.themeName))) {
            return QIcon::fromTheme(QString::fromLatin1(source.themeName));
        }
        return drawnIcon(source.draw);
    }
    // Reached for a command without an entry, such as idUndo; the caller gets a null icon.
    return {};
}

} // namespace twk
