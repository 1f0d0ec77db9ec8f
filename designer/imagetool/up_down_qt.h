#pragma once

#include <QWidget>

class QToolButton;

namespace twk {

// An up-down control: two arrow buttons stacked, each press (and its auto-repeat) reports a
// step of +1 or -1. It holds no value of its own; the field beside it does.
class CUpDownButtons : public QWidget {
    Q_OBJECT
  public:
    // name is what the arrows are called to assistive tools ("Width" gives "Width up").
    CUpDownButtons(const QString& name, QWidget* parent = nullptr);

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

  signals:
    void stepped(int delta);

  private:
    QToolButton* makeArrow(Qt::ArrowType arrow, const QString& name, int delta);

    QToolButton* up_;
    QToolButton* down_;
};

} // namespace twk
