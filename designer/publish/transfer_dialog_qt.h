#pragma once

// The file transfer dialog "TWK File Transfer": the connection kind and FTP settings, "Show
// changes..." (a dry run), the "Update Site" command
// that runs the upload on a worker thread, its status and byte counters, and the guard that
// keeps the dialog open while a transfer runs.

#include "designer/publish/kv_inet_session.h"

#include <QDialog>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace twk {

class FtpClient;

class CDlgFileTransfer : public QDialog {
    Q_OBJECT
  public:
    // localFolder: the site's html folder (made absolute against the current folder).
    CDlgFileTransfer(Prompter& prompter, std::filesystem::path localFolder, const FtpFields& fields,
                     QWidget* parent = nullptr);
    // Aborts and waits for a transfer still running.
    ~CDlgFileTransfer() override;

    // The edits and check boxes as they were when the dialog closed.
    const FtpFields& fields() const { return fields_; }
    bool transferring() const { return transferring_; }

    // Close, Escape and the close box: the guard, then the dialog closes when idle.
    void reject() override;

  signals:
    // From the worker thread.
    void statusReported(const QString& text);
    void counterReported(int counter, const QString& text);
    void uploadEnded(bool failed);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    // The notes under the fields about typed characters that Windows-1252 cannot hold.
    void addCodePageNotices(QFormLayout* form);
    void connectProgress();
    // "Update Site", or "Show changes..." as a dry run that lists what it would change.
    void startRun(bool dryRun);
    void finishUpload(bool failed);
    // True when the dialog may close now; otherwise asks about aborting or tells to wait.
    bool mayClose();
    void keepFields();
    UploadSettings currentSettings() const;

    Prompter& prompter_;
    std::filesystem::path localFolder_;
    FtpFields fields_;
    bool transferring_ = false;
    bool closing_ = false;
    bool dryRun_ = false;

    QComboBox* kind_ = nullptr;
    QLineEdit* server_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* root_ = nullptr;
    QCheckBox* passive_ = nullptr;
    QCheckBox* onlyNewer_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* counters_[4] = {};
    QPushButton* update_ = nullptr;
    QPushButton* showChanges_ = nullptr;
    QString updateCaption_;

    std::unique_ptr<TransferProgress> progress_;
    std::unique_ptr<FtpClient> client_;
    std::unique_ptr<KvInetSession> session_;
    std::thread worker_;
};

} // namespace twk
