#include "designer/imagetool/up_down_qt.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace twk {

CUpDownButtons::CUpDownButtons(const QString& name, QWidget* parent) : QWidget(parent) {
    setAccessibleName(name + QStringLiteral(" spin buttons"));
    up_ = makeArrow(Qt::UpArrow, name + QStringLiteral(" up"), +1);
    down_ = makeArrow(Qt::DownArrow, name + QStringLiteral(" down"), -1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(up_);
    column->addWidget(down_);
}

QToolButton* CUpDownButtons::makeArrow(Qt::ArrowType arrow, const QString& name, int delta) {
    auto* button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setAccessibleName(name);
    button->setObjectName(arrow == Qt::UpArrow ? QStringLiteral("up") : QStringLiteral("down"));
    button->setAutoRepeat(true);
    // The field keeps the focus; the step puts it there anyway.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(18);
    // The two arrows share the height of the field beside them.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    connect(button, &QToolButton::clicked, this, [this, delta] { emit stepped(delta); });
    return button;
}

} // namespace twk
