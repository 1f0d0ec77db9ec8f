/*
 * Lets assistive tools read the page view and move its caret and selection. Qt calls the installed
 * factory with an object, and a CT2View gets an adapter that answers from the widget's live
 * document and cursor, keeping no copy of its own. Incoming text offsets go through cursorAt and
 * clamp, so one outside the text lands on its nearest end.
 */
#include "designer/editor/t2_view_accessible_qt.h"

#include "designer/editor/t2_view_qt.h"

#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <mutex>

namespace twk {
namespace {

class AccessibleView : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit AccessibleView(CT2View* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            // The cast matters: the text interface is the second base, so its address can differ
            // from that of this object, and the caller gets a bare void pointer.
            return static_cast<QAccessibleTextInterface*>(this);
        }
        // No EditableTextInterface and no ValueInterface: nothing edits past the buffer.
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return view()->toPlainText();
        }
        return QAccessibleWidget::text(kind);
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override {
        const QTextCursor c = view()->textCursor();
        *start = index == 0 && c.hasSelection() ? c.selectionStart() : 0;
        *end = index == 0 && c.hasSelection() ? c.selectionEnd() : 0;
    }
    int selectionCount() const override { return view()->textCursor().hasSelection() ? 1 : 0; }
    // The widget holds one selection, so adding one replaces the current one.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            // Placing a fresh cursor at the caret drops the anchor, which clears the selection
            // without moving the caret.
            setCursorPosition(view()->textCursor().position());
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0) {
            return;
        }
        // The anchor goes to start and the caret to end, so a start greater than end selects
        // backwards.
        QTextCursor c = cursorAt(start);
        c.setPosition(clamp(end), QTextCursor::KeepAnchor);
        view()->setTextCursor(c);
    }
    int cursorPosition() const override { return view()->textCursor().position(); }
    void setCursorPosition(int position) override { view()->setTextCursor(cursorAt(position)); }
    QString text(int start, int end) const override {
        QTextCursor c = cursorAt(start);
        c.setPosition(clamp(end), QTextCursor::KeepAnchor);
        // Qt separates paragraphs with U+2029 in selected text. Swapping one character for one
        // newline keeps the offsets valid.
        return c.selectedText().replace(QChar::ParagraphSeparator, QChar(u'\n'));
    }
    // Qt counts the document's final paragraph separator as a character. Without it an empty page
    // gives 0, which is also the upper limit in clamp.
    int characterCount() const override { return view()->document()->characterCount() - 1; }
    QRect characterRect(int offset) const override {
        // cursorRect answers in viewport coordinates, while accessibility clients expect screen
        // coordinates.
        const QRect r = view()->cursorRect(cursorAt(offset));
        return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return view()->cursorForPosition(view()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int start, int) override {
        const QTextCursor saved = view()->textCursor();
        view()->setTextCursor(cursorAt(start));
        view()->ensureCursorVisible();
        view()->setTextCursor(saved);
    }
    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = offset;
        return {};
    }

  private:
    // The cast is unchecked and relies on viewFactory creating this adapter for a CT2View alone.
    CT2View* view() const { return static_cast<CT2View*>(widget()); }
    int clamp(int position) const { return std::clamp(position, 0, characterCount()); }
    QTextCursor cursorAt(int position) const {
        QTextCursor c(view()->document());
        c.setPosition(clamp(position));
        return c;
    }
};

QAccessibleInterface* viewFactory(const QString&, QObject* object) {
    if (auto* view = qobject_cast<CT2View*>(object)) {
        return new AccessibleView(view);
    }
    // Null tells Qt that this factory does not handle the object, so it can try others.
    return nullptr;
}

} // namespace

void installAccessibleViewFactory() {
    // The view's constructor calls this for each new view, and the flag lets only the first call
    // register the factory.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(viewFactory); });
}

} // namespace twk
