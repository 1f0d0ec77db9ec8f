#include "designer/editor/t2_view_qt.h"

#include "designer/editor/editing_commands.h"
#include "designer/editor/t2_view_accessible_qt.h"
#include "designer/shell/code_page_notice_qt.h"
#include "designer/shell/text_qt.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace twk {
namespace {

constexpr Qt::KeyboardModifiers ctrlOrAlt = Qt::ControlModifier | Qt::AltModifier;

bool holdsCtrlOrAlt(const QKeyEvent& event) {
    return (event.modifiers() & ctrlOrAlt) != 0;
}

// A key that produces text: no Ctrl or Alt, or both (AltGr on some keyboards).
bool producesText(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers() & ctrlOrAlt;
    return !event.text().isEmpty() && (held == Qt::NoModifier || held == ctrlOrAlt);
}

// Characters that arrive as characters but are no text: Backspace, LF and Escape, and the
// other control characters, except the tab.
bool isTypable(char c) {
    const auto u = static_cast<unsigned char>(c);
    return c == '\t' || (u >= 0x20 && u != 0x7f);
}

} // namespace

CT2View::CT2View(QWidget* parent) : QTextEdit(parent) {
    installAccessibleViewFactory();
    // The widget may select and move the caret but never edit: the caret stays visible and
    // the input method stays on.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    viewport()->setCursor(Qt::IBeamCursor);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setUndoRedoEnabled(false);
    setAccessibleName(QCoreApplication::translate("twk::CT2View", "Page text"));
}

QVariant CT2View::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled) {
        return commands_ != nullptr;
    }
    if (query == Qt::ImReadOnly) {
        return commands_ == nullptr;
    }
    return QTextEdit::inputMethodQuery(query);
}

bool CT2View::isAccelerator(const QKeyEvent& event) const {
    const QKeySequence key(event.keyCombination().toCombined() & ~Qt::KeypadModifier);
    return accelerators_.contains(key);
}

bool CT2View::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        isAccelerator(*static_cast<QKeyEvent*>(event))) {
        // Not overridden: the shortcut goes to the frame's command.
        event->ignore();
        return true;
    }
    return QTextEdit::event(event);
}

void CT2View::typeText(const QString& text) {
    if (const QString beyond = charactersBeyondCodePage(text); !beyond.isEmpty()) {
        emit typedBeyondCodePage(beyond);
    }
    for (char c : fromQt(text)) {
        if (isTypable(c)) {
            commands_->type(c);
        }
    }
}

bool CT2View::handleEditingKey(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (holdsCtrlOrAlt(event)) {
            return false;
        }
        commands_->type('\r');
        return true;
    case Qt::Key_Backspace:
        // Ignored with Ctrl or Alt (no deleting of words).
        if (!holdsCtrlOrAlt(event)) {
            commands_->erase(DeleteKey::backward);
        }
        return true;
    case Qt::Key_Delete:
        if (holdsCtrlOrAlt(event)) {
            return false;
        }
        commands_->erase(DeleteKey::forward);
        return true;
    case Qt::Key_Escape:
    case Qt::Key_Insert:
        return true;
    default:
        break;
    }
    if (producesText(event)) {
        typeText(event.text());
        return true;
    }
    return false;
}

void CT2View::keyPressEvent(QKeyEvent* event) {
    if (!commands_) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (isAccelerator(*event) || handleEditingKey(*event)) {
        return;
    }
    // Caret movement and selection; the widget cannot change the text itself.
    QTextEdit::keyPressEvent(event);
}

void CT2View::inputMethodEvent(QInputMethodEvent* event) {
    if (!commands_) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    if (!event->commitString().isEmpty()) {
        if (event->replacementLength() > 0) {
            QTextCursor c = textCursor();
            const int from = c.position() + event->replacementStart();
            c.setPosition(from);
            c.setPosition(from + event->replacementLength(), QTextCursor::KeepAnchor);
            setTextCursor(c);
        }
        typeText(event->commitString());
    }
    // The widget shows the text being composed; with a selection it would delete the selected
    // text itself, so composing over a selection shows nothing until the text is committed.
    if (!textCursor().hasSelection()) {
        QInputMethodEvent composing(event->preeditString(), event->attributes());
        QTextEdit::inputMethodEvent(&composing);
    }
    event->accept();
}

void CT2View::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QTextEdit::mousePressEvent(event);
}

void CT2View::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QTextEdit::mouseReleaseEvent(event);
}

bool CT2View::focusNextPrevChild(bool next) {
    // Tab is a character of the text.
    return commands_ ? false : QTextEdit::focusNextPrevChild(next);
}

bool CT2View::canInsertFromMimeData(const QMimeData*) const {
    return false;
}

void CT2View::insertFromMimeData(const QMimeData*) {}

} // namespace twk
