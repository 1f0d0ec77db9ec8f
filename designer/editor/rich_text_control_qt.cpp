/*
 * Maps the control's positions, lines and formats onto a QTextEdit's document, where a block is a
 * line and its separator takes one position. Edits go through a QTextCursor obtained from
 * current() and, where the selection changes, handed back through setCurrent(), so the same code
 * serves a shown and a hidden selection. Formats are translated to Qt's and compared with what the
 * document has before they are set, which spares needless layout. setRedraw() and hideSelection()
 * each keep a state that makes a repeated call harmless.
 */
#include "designer/editor/rich_text_control_qt.h"

#include "designer/shell/text_qt.h"

#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <algorithm>

namespace twk {
namespace {

// The colour is packed as 0xRRGGBB: 0x102030 gives red 0x10, green 0x20 and blue 0x30.
QColor toQColor(Rgb rgb) {
    return QColor(static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                  static_cast<int>(rgb & 0xff));
}

Rgb toRgb(const QColor& c) {
    return (static_cast<Rgb>(c.red()) << 16) | (static_cast<Rgb>(c.green()) << 8) |
           static_cast<Rgb>(c.blue());
}

// The document's block separator stands for the paragraph mark (CR).
QString toQString(std::string_view text) {
    return toQt(text).replace(QChar(u'\r'), QChar(QChar::ParagraphSeparator));
}

std::string fromQString(QString text) {
    // The separator has no Windows-1252 character, so it must become CR before the conversion.
    return fromQt(text.replace(QChar(QChar::ParagraphSeparator), QChar(u'\r')));
}

QTextCharFormat toQtFormat(const CharFormat& format) {
    QTextCharFormat q;
    q.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    q.setFontItalic(format.italic);
    q.setFontUnderline(format.underline);
    // Twips to points: a height of 200 becomes 10 points. The format's offset is not carried over;
    // characters stay on the normal baseline.
    q.setFontPointSize(format.height / 20.0);
    q.setVerticalAlignment(QTextCharFormat::AlignNormal);
    q.setForeground(toQColor(format.colour));
    q.setFontFamilies({toQt(format.face)});
    const bool fixed = format.pitchAndFamily == PitchAndFamily::modernFixed;
    q.setFontFixedPitch(fixed);
    q.setFontStyleHint(fixed ? QFont::TypeWriter : QFont::SansSerif);
    return q;
}

CharFormat fromQtFormat(const QTextCharFormat& q) {
    CharFormat format;
    format.bold = q.fontWeight() >= QFont::Bold;
    format.italic = q.fontItalic();
    format.underline = q.fontUnderline();
    // Adding 0.5 before the cast rounds to the nearest twip, so a fraction lost in the point size
    // does not lower the height by one.
    format.height = static_cast<std::int32_t>(q.fontPointSize() * 20.0 + 0.5);
    format.colour = toRgb(q.foreground().color());
    const QStringList families = q.fontFamilies().toStringList();
    format.face = families.isEmpty() ? std::string() : fromQt(families.front());
    format.pitchAndFamily =
        q.fontFixedPitch() ? PitchAndFamily::modernFixed : PitchAndFamily::swiss;
    return format;
}

// Whether every character in the cursor's selection already has the format, so setting it
// would change nothing (and cost a relayout).
bool allCharactersHave(const QTextDocument& doc, const QTextCursor& c, const QTextCharFormat& q) {
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    for (QTextBlock b = doc.findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Tests whether the fragment overlaps [start, end). In "abc" with one format, the
            // fragment [0, 3) overlaps a selection [1, 2), so its format is compared. Paragraph
            // marks belong to no fragment, so a selection of marks alone counts as already
            // formatted.
            if (f.position() + f.length() > start && f.position() < end && f.charFormat() != q) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

QtRichTextControl::QtRichTextControl(QTextEdit& edit) : edit_(edit) {
    edit_.document()->setUndoRedoEnabled(false);
}

std::int32_t QtRichTextControl::endOfText() const {
    // characterCount() includes the final separator, the end-of-text mark, so an empty document
    // gives 1 - 1 = 0.
    return static_cast<std::int32_t>(edit_.document()->characterCount()) - 1;
}

QTextCursor QtRichTextControl::current() const {
    return selectionHidden_ ? hiddenCursor_ : edit_.textCursor();
}

void QtRichTextControl::setCurrent(const QTextCursor& cursor) {
    if (selectionHidden_) {
        hiddenCursor_ = cursor;
    } else {
        edit_.setTextCursor(cursor);
    }
}

Selection QtRichTextControl::selection() const {
    const QTextCursor c = current();
    // selectionStart() is the smaller end whichever way the selection was made, so start never
    // exceeds end.
    return {static_cast<std::int32_t>(c.selectionStart()),
            static_cast<std::int32_t>(c.selectionEnd())};
}

void QtRichTextControl::setSelection(std::int32_t start, std::int32_t end) {
    const std::int32_t n = endOfText();
    QTextCursor c(edit_.document());
    // Both ends are clamped to the text, so a caller may pass an end past it to select up to the
    // last character.
    c.setPosition(std::clamp(start, 0, n));
    c.setPosition(std::clamp(end, 0, n), QTextCursor::KeepAnchor);
    setCurrent(c);
}

std::string QtRichTextControl::selectedText() const {
    return fromQString(current().selectedText());
}

void QtRichTextControl::replaceSelection(std::string_view text) {
    QTextCursor c = current();
    if (text.empty()) {
        c.removeSelectedText();
    } else {
        // insertText() first removes the selected text, then leaves the cursor behind the new text
        // with nothing selected.
        c.insertText(toQString(text));
    }
    // The cursor is a copy, so its new position has to be handed back.
    setCurrent(c);
}

std::int32_t QtRichTextControl::lineCount() const {
    return edit_.document()->blockCount();
}

std::int32_t QtRichTextControl::lineIndex(std::int32_t line) const {
    const QTextBlock b = edit_.document()->findBlockByNumber(line);
    // A line that does not exist gives -1 here and length 0 in lineLength().
    return b.isValid() ? b.position() : -1;
}

std::int32_t QtRichTextControl::lineLength(std::int32_t line) const {
    const QTextBlock b = edit_.document()->findBlockByNumber(line);
    // The block's length counts its separator, which is not part of the line.
    return b.isValid() ? b.length() - 1 : 0;
}

std::int32_t QtRichTextControl::lineFromChar(std::int32_t position) const {
    return edit_.document()->findBlock(position).blockNumber();
}

bool QtRichTextControl::setSelectionCharFormat(const CharFormat& format) {
    QTextCursor c = current();
    const QTextCharFormat q = toQtFormat(format);
    // A bare caret is left alone and still reports success. The cursor may be a copy because the
    // format goes into the shared document, not into the cursor.
    if (c.hasSelection() && !allCharactersHave(*edit_.document(), c, q)) {
        c.setCharFormat(q);
    }
    return true;
}

bool QtRichTextControl::setDefaultCharFormat(const CharFormat& format) {
    const QTextCharFormat q = toQtFormat(format);
    // The document's font serves text without a format of its own; the widget's current format
    // serves text typed next.
    edit_.document()->setDefaultFont(q.font());
    edit_.setCurrentCharFormat(q);
    return true;
}

// The argument is not read because left is the one alignment there is. The block holding the
// selection's end is included, so a caret still sets its own paragraph.
bool QtRichTextControl::setParagraphFormat(const ParagraphFormat&) {
    const QTextCursor c = current();
    QTextDocument* doc = edit_.document();
    const QTextBlock last = doc->findBlock(c.selectionEnd());
    for (QTextBlock b = doc->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        if (b.blockFormat().alignment() != Qt::AlignLeft) {
            QTextCursor bc(b);
            QTextBlockFormat f = b.blockFormat();
            f.setAlignment(Qt::AlignLeft);
            bc.setBlockFormat(f);
        }
        if (b == last) {
            break;
        }
    }
    return true;
}

void QtRichTextControl::setBackgroundColour(Rgb colour) {
    QPalette p = edit_.palette();
    p.setColor(QPalette::Base, toQColor(colour));
    edit_.setPalette(p);
}

void QtRichTextControl::setSingleCodePageText() {
    edit_.setAcceptRichText(false);
}

void QtRichTextControl::setRedraw(bool on) {
    // With redrawing off, the document's changes are one edit block: the widget lays out and
    // repaints the changed stretch once, when the block ends, instead of after every change.
    if (!on && !editBlock_) {
        editBlock_ = QTextCursor(edit_.document());
        editBlock_->beginEditBlock();
    } else if (on && editBlock_) {
        // The block must be ended by the cursor that began it, which is why that cursor is kept
        // between the two calls.
        editBlock_->endEditBlock();
        editBlock_.reset();
        edit_.ensureCursorVisible();
    }
}

bool QtRichTextControl::redrawing() const {
    return !editBlock_.has_value();
}

void QtRichTextControl::hideSelection(bool hide) {
    // Without this check a second hide would overwrite the control's selection with the one the
    // widget still shows.
    if (hide == selectionHidden_) {
        return;
    }
    if (hide) {
        hiddenCursor_ = edit_.textCursor();
        selectionHidden_ = true;
    } else {
        selectionHidden_ = false;
        edit_.setTextCursor(hiddenCursor_);
    }
}

CharFormat QtRichTextControl::formatAt(std::int32_t position) const {
    QTextCursor c(edit_.document());
    // A cursor reports the format of the character before it, so the character at position 1 is
    // read from cursor position 2.
    c.setPosition(position + 1);
    return fromQtFormat(c.charFormat());
}

} // namespace twk
