/*
 * Runs a project job on its own thread behind a modal dialog. Showing the dialog starts the
 * worker, whose signals come back queued to the dialog's thread; the last one joins the worker and
 * accepts the dialog.
 */
#include "designer/publish/progress_dialog_qt.h"

#include "designer/shell/text_qt.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace twk {

CDlgProgress::CDlgProgress(ProjectJob job, Prompter& prompter, QWidget* parent)
    : QDialog(parent), job_(std::move(job)), prompter_(prompter), text_(new QLabel(this)),
      bar_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("id146"));
    setWindowTitle(toQt(job_.title()));
    setModal(true);
    text_->setText(toQt(job_.text()));
    text_->setObjectName(QStringLiteral("progressText"));
    bar_->setObjectName(QStringLiteral("progressBar"));
    bar_->setAccessibleName(toQt(job_.text()));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(bar_);

    QPointer<QProgressBar> bar = bar_;
    // The signals are emitted on the worker, but widgets may be touched only on their own thread,
    // so both connections are queued. Queued calls keep their order, so finishWork comes after the
    // last position.
    connect(
        this, &CDlgProgress::positionReached, this,
        [bar](int position) {
            if (bar) {
                bar->setValue(position);
            }
        },
        Qt::QueuedConnection);
    connect(this, &CDlgProgress::workFinished, this, &CDlgProgress::finishWork,
            Qt::QueuedConnection);
}

CDlgProgress::~CDlgProgress() {
    // The worker uses job_ and prompter_, and destroying a std::thread that is still joinable ends
    // the program.
    if (worker_.joinable()) {
        worker_.join();
    }
}

void CDlgProgress::accept() {
    if (!busy_) {
        QDialog::accept();
    }
}

void CDlgProgress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown again after being hidden; a second start would assign over a joinable
    // thread, which also ends the program.
    if (!started_) {
        started_ = true;
        startWorker();
    }
}

void CDlgProgress::closeEvent(QCloseEvent* event) {
    // Closed only through accept, once the worker is done.
    event->ignore();
}

void CDlgProgress::startWorker() {
    // Set before the thread exists, so accept refuses from the start.
    busy_ = true;
    worker_ = std::thread([this] {
        // The job calls the prompter from this worker thread too, not only the progress callback.
        runProjectJob(job_, prompter_, [this](int position) { emit positionReached(position); });
        emit workFinished();
    });
}

void CDlgProgress::finishWork() {
    worker_.join();
    // Must be cleared before accept, which does nothing while it is set.
    busy_ = false;
    accept();
}

} // namespace twk
