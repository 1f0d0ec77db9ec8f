#pragma once

#include <QKeySequence>
#include <QList>
#include <QTextEdit>

namespace twk {

class EditingCommands;

// The page editor's view: the text widget under the rich-text control. For the user it is
// read-only: the widget itself only moves the caret and the selection, and every change of
// the text arrives through the editing commands (which change the document through the
// control). Keys, input-method text, the context menu, drag and drop, middle-click paste and
// the accessible text interface are routed here accordingly.
class CT2View : public QTextEdit {
    Q_OBJECT
  public:
    explicit CT2View(QWidget* parent = nullptr);

    // The commands that keys and input-method text go to.
    void setCommands(EditingCommands* commands) { commands_ = commands; }
    // The frame's accelerators: the view leaves these keys to the frame's commands.
    void setAccelerators(QList<QKeySequence> accelerators) {
        accelerators_ = std::move(accelerators);
    }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  signals:
    // Typed text held characters that the code page cannot hold (each once); they go into the
    // page as "?".
    void typedBeyondCodePage(const QString& characters);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    bool isAccelerator(const QKeyEvent& event) const;
    // Handles an editing key (Enter, Delete, Backspace, a character); false for other keys.
    bool handleEditingKey(const QKeyEvent& event);
    // Types every character of text, as the code page will store it.
    void typeText(const QString& text);

    EditingCommands* commands_ = nullptr;
    QList<QKeySequence> accelerators_;
};

} // namespace twk
