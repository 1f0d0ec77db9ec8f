#pragma once

// CDlgProgress: the small dialog that a project save or load runs behind. It starts the job's
// file work on a worker thread when it is shown, moves its bar as the worker reports, and
// closes by itself when the worker has finished; the user cannot close it before.

#include "designer/publish/projects.h"

#include <QDialog>

#include <thread>

class QLabel;
class QProgressBar;

namespace twk {

class CDlgProgress : public QDialog {
    Q_OBJECT
  public:
    CDlgProgress(ProjectJob job, Prompter& prompter, QWidget* parent = nullptr);
    ~CDlgProgress() override;

    bool busy() const { return busy_; }

    // Ignored while the worker runs: the dialog only closes when it is done.
    void accept() override;
    // Cancel, Escape and the close box never close it.
    void reject() override {}

  signals:
    // From the worker thread.
    void positionReached(int position);
    void workFinished();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void startWorker();
    void finishWork();

    ProjectJob job_;
    Prompter& prompter_;
    QLabel* text_;
    QProgressBar* bar_;
    bool busy_ = false;
    bool started_ = false;
    std::thread worker_;
};

} // namespace twk
