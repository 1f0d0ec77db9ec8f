#pragma once

// For widget tests of modal dialogs: runs a step on the next modal dialog once it is shown.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace twk::testing {

// Waits (in the event loop that exec() runs) for a modal dialog and gives it to step.
inline void whenDialogShows(std::function<void(QWidget&)> step) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step = std::move(step)] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        step(*dialog);
    });
    timer->start();
}

} // namespace twk::testing
