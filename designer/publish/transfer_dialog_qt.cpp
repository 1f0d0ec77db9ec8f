/*
 * Runs the file transfer dialog: it shows the connection fields, starts an upload or a dry run on
 * a worker thread, and reports its progress. A button click leads to startRun, which copies the
 * fields and hands them to a session on the worker. Status, counters and the end of the run come
 * back as queued signals, so widgets are touched only in the dialog's thread. finishUpload then
 * joins the worker and frees the session and its client. While transferring_ is set, no second run
 * starts and closing is refused; the user may ask for an abort instead.
 */
#include "designer/publish/transfer_dialog_qt.h"

#include "designer/publish/curl_ftp_client.h"
#include "designer/publish/passphrase_dialog_qt.h"
#include "designer/publish/planned_changes.h"
#include "designer/publish/publish_texts.h"
#include "designer/publish/transfer_dialog_ids.h"
#include "designer/settings/password_protection.h"
#include "designer/shell/code_page_notice_qt.h"
#include "designer/shell/text_qt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace twk {
namespace {

namespace ids = transferDialogIds;

// QT_TRANSLATE_NOOP only marks a text for the translation tools; the lookup happens where tr is
// called with the constant.
constexpr const char* dialogTitle = QT_TRANSLATE_NOOP("twk::CDlgFileTransfer", "TWK File Transfer");
constexpr const char* notConnected = QT_TRANSLATE_NOOP("twk::CDlgFileTransfer", "not connected");
constexpr const char* updateSiteCaption = QT_TRANSLATE_NOOP("twk::CDlgFileTransfer", "Update Site");
constexpr const char* updatingCaption = QT_TRANSLATE_NOOP("twk::CDlgFileTransfer", "Updating...");
constexpr const char* closingStatus =
    QT_TRANSLATE_NOOP("twk::CDlgFileTransfer", "Closing FTP Connection....");
constexpr const char* showChangesCaption =
    QT_TRANSLATE_NOOP("twk::CDlgFileTransfer", "Show changes...");
constexpr std::string_view changesCaption = "TWK File Transfer";
constexpr std::string_view waitText =
    "Please wait for connection to be closed (may take up to 30 seconds)";
constexpr std::string_view waitCaption = "TWK - File Transfer";
constexpr std::string_view abortQuestion = "File transfer still in progress! Abort Transmission?";
constexpr std::string_view abortCaption = "File Transfer";
constexpr const char* codePageToolTip = QT_TRANSLATE_NOOP(
    "twk::CDlgFileTransfer",
    "The settings of a site hold only the characters of Windows-1252 (Western European); each "
    "of these characters is stored as \"?\".");
// The password's characters are never listed on the screen.
constexpr const char* passwordNoticeText = QT_TRANSLATE_NOOP(
    "twk::CDlgFileTransfer", "Password characters that cannot be used are sent as \"?\".");

// Ties a counter's object name to its caption. The position in the table is also the index into
// counters_, which the counter signal uses.
struct CounterField {
    const char* id;
    const char* label;
};
// In the order of TransferCounter.
constexpr CounterField counterFields[] = {
    {ids::bytesSent, QT_TRANSLATE_NOOP("twk::CDlgFileTransfer", "Bytes sent:")},
    {ids::bytesSkipped, QT_TRANSLATE_NOOP("twk::CDlgFileTransfer", "Bytes skipped (up to date):")},
    {ids::total, QT_TRANSLATE_NOOP("twk::CDlgFileTransfer", "Total:")},
    {ids::bytesRemoved, QT_TRANSLATE_NOOP("twk::CDlgFileTransfer", "Bytes removed (out of date):")},
};

// The caption a value label is read out with, kept on the label itself.
constexpr char captionProperty[] = "valueCaption";

// Shows a value in its label and names the label by caption and value, so a screen reader
// reads "Status: terminated successfully" and not the caption alone.
void showValue(QLabel& label, const QString& value) {
    label.setText(value);
    label.setAccessibleName(label.property(captionProperty).toString() + QStringLiteral(": ") +
                            value);
}

// Hands the worker's status and counters to the dialog's thread as queued signals.
class DialogProgress : public TransferProgress {
  public:
    explicit DialogProgress(CDlgFileTransfer& dialog) : dialog_(dialog) {}
    void showStatus(const std::string& text) override {
        // Runs on the thread that reports the progress. The text is translated before it is
        // emitted, and the queued signal carries its own copy.
        emit dialog_.statusReported(
            translatedText("twk::CDlgFileTransfer", text, publish_texts::statusPatterns));
    }
    void showCounter(TransferCounter counter, const std::string& text) override {
        // The counter travels as a plain int, which the receiving slot checks against the size of
        // counters_.
        emit dialog_.counterReported(static_cast<int>(counter), toQt(text));
    }

  private:
    CDlgFileTransfer& dialog_;
};

QLineEdit* addEdit(QFormLayout* form, const char* id, const QString& label, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(id));
    form->addRow(label, edit);
    return edit;
}

QCheckBox* addCheck(QFormLayout* form, const char* id, const QString& text, QWidget* parent) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(QString::fromLatin1(id));
    form->addRow(QString(), check);
    return check;
}

QPushButton* makeButton(const char* id, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(id));
    // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus
    // would take Enter away from the hidden default button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The folder is made absolute at once, so a later change of the working directory does not move
// it. DialogProgress only stores the reference here, which is why it may be created before the
// controls exist. buildControls has to come before connectProgress, which captures status_.
CDlgFileTransfer::CDlgFileTransfer(Prompter& prompter, std::filesystem::path localFolder,
                                   const FtpFields& fields, QWidget* parent)
    : QDialog(parent), prompter_(prompter), localFolder_(std::filesystem::absolute(localFolder)),
      fields_(fields), progress_(std::make_unique<DialogProgress>(*this)) {
    setObjectName(QString::fromLatin1(ids::dialog));
    setWindowTitle(tr(dialogTitle));
    buildControls();
    connectProgress();
}

// The worker uses session_ and this object, so it must end before the members go; destroying a
// joinable std::thread would also terminate the program. The abort request comes first to shorten
// the wait in join.
CDlgFileTransfer::~CDlgFileTransfer() {
    if (worker_.joinable()) {
        if (session_) {
            session_->requestAbort();
        }
        worker_.join();
    }
}

void CDlgFileTransfer::buildControls() {
    auto* form = new QFormLayout;
    kind_ = new QComboBox(this);
    kind_->setObjectName(QString::fromLatin1(ids::connectionKind));
    // Items are added in the order of connectionKinds, so that currentSettings can use the combo
    // box index as an index into that table.
    for (const ConnectionKindInfo& info : connectionKinds) {
        kind_->addItem(tr(std::string(info.caption).c_str()));
        if (info.kind == fields_.kind) {
            kind_->setCurrentIndex(kind_->count() - 1);
        }
    }
    form->addRow(tr("Connection:"), kind_);
    server_ = addEdit(form, ids::server, tr("FTP server:"), this);
    user_ = addEdit(form, ids::user, tr("User name:"), this);
    password_ = addEdit(form, ids::password, tr("Password:"), this);
    password_->setEchoMode(QLineEdit::Password);
    passive_ = addCheck(form, ids::passive, tr("Passive mode"), this);
    root_ = addEdit(form, ids::root, tr("Root folder:"), this);
    onlyNewer_ = addCheck(form, ids::onlyNewer, tr("Send newer files only"), this);
    addCodePageNotices(form);

    // setText does not emit textEdited, so filling in stored values raises none of the notices
    // connected above.
    server_->setText(toQt(fields_.server));
    user_->setText(toQt(fields_.user));
    password_->setText(toQt(fields_.password));
    root_->setText(toQt(fields_.root));
    passive_->setChecked(fields_.passive);
    onlyNewer_->setChecked(fields_.onlyNewer);

    status_ = new QLabel(this);
    status_->setObjectName(QString::fromLatin1(ids::status));
    // The caption has to be set before showValue, which reads it back to build the accessible
    // name.
    status_->setProperty(captionProperty, tr("Status"));
    showValue(*status_, tr(notConnected));
    status_->setMinimumWidth(360);

    auto* summary = new QGroupBox(tr("Transmission summary"), this);
    auto* counters = new QFormLayout(summary);
    for (std::size_t i = 0; i < std::size(counterFields); ++i) {
        counters_[i] = new QLabel(summary);
        counters_[i]->setObjectName(QString::fromLatin1(counterFields[i].id));
        counters_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* label = new QLabel(tr(counterFields[i].label), summary);
        label->setBuddy(counters_[i]);
        counters_[i]->setProperty(captionProperty, label->text());
        showValue(*counters_[i], QStringLiteral("0"));
        counters->addRow(label, counters_[i]);
    }

    // Enter in an edit clicks this hidden default button, which does nothing.
    auto* enterSink = new QPushButton(this);
    enterSink->setObjectName(QString::fromLatin1(ids::enterSink));
    enterSink->setDefault(true);
    enterSink->hide();
    update_ = makeButton(ids::updateSite, tr(updateSiteCaption), this);
    auto* close = makeButton(ids::close, tr("Close"), this);
    showChanges_ = makeButton(ids::showChanges, tr(showChangesCaption), this);
    connect(update_, &QPushButton::clicked, this, [this] { startRun(false); });
    connect(showChanges_, &QPushButton::clicked, this, [this] { startRun(true); });
    connect(close, &QPushButton::clicked, this, &CDlgFileTransfer::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(showChanges_);
    buttons->addWidget(update_);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(status_);
    layout->addWidget(summary);
    layout->addLayout(buttons);
}

void CDlgFileTransfer::addCodePageNotices(QFormLayout* form) {
    // Told once, where the characters were typed: each such character becomes "?".
    auto* notice = new CodePageNotice(this);
    notice->setToolTip(tr(codePageToolTip));
    notice->setWordWrap(true);
    form->addRow(QString(), notice);
    // These three fields pass the characters concerned to the shared notice. The password field
    // below only reveals a fixed text, which this dialog does not hide again even if the
    // characters are deleted.
    for (QLineEdit* edit : {server_, user_, root_}) {
        connect(edit, &QLineEdit::textEdited, notice, [notice](const QString& text) {
            if (const QString beyond = charactersBeyondCodePage(text); !beyond.isEmpty()) {
                notice->note(beyond);
            }
        });
    }
    auto* passwordNotice = new QLabel(tr(passwordNoticeText), this);
    passwordNotice->setObjectName(QString::fromLatin1(ids::passwordNotice));
    passwordNotice->hide();
    form->addRow(QString(), passwordNotice);
    connect(password_, &QLineEdit::textEdited, passwordNotice,
            [passwordNotice](const QString& text) {
                if (!charactersBeyondCodePage(text).isEmpty()) {
                    passwordNotice->show();
                }
            });
}

void CDlgFileTransfer::connectProgress() {
    // The signals are emitted by the worker, and the queued connections move the slots into the
    // dialog's thread. Qt delivers them in the order of emission, so the last status and counters
    // are shown before finishUpload runs. The QPointer turns null if the label is destroyed first.
    QPointer<QLabel> status = status_;
    connect(
        this, &CDlgFileTransfer::statusReported, this,
        [status](const QString& text) {
            if (status) {
                showValue(*status, text);
            }
        },
        Qt::QueuedConnection);
    connect(
        this, &CDlgFileTransfer::counterReported, this,
        [this](int counter, const QString& text) {
            if (counter >= 0 && counter < static_cast<int>(std::size(counters_))) {
                if (QPointer<QLabel> field = counters_[counter]) {
                    showValue(*field, text);
                }
            }
        },
        Qt::QueuedConnection);
    connect(this, &CDlgFileTransfer::uploadEnded, this, &CDlgFileTransfer::finishUpload,
            Qt::QueuedConnection);
}

// Reads widgets, so it belongs in the dialog's thread. The number of connections and the local
// folder have no control here and come from the members.
UploadSettings CDlgFileTransfer::currentSettings() const {
    UploadSettings settings;
    settings.server = fromQt(server_->text());
    settings.user = fromQt(user_->text());
    settings.password = fromQt(password_->text());
    settings.root = fromQt(root_->text());
    settings.passive = passive_->isChecked();
    settings.onlyNewer = onlyNewer_->isChecked();
    // A combo box without a selection reports -1; max turns that into 0, the first kind.
    settings.kind = connectionKinds[std::max(kind_->currentIndex(), 0)].kind;
    settings.connections = fields_.connections;
    settings.localFolder = localFolder_;
    return settings;
}

void CDlgFileTransfer::startRun(bool dryRun) {
    // The flag, not the disabled buttons, is what decides. It is set before anything else is
    // touched, so client_ and session_ are never replaced under a running worker.
    if (transferring_) {
        return;
    }
    transferring_ = true;
    dryRun_ = dryRun;
    // Kept so that finishUpload can restore the caption the button had before the run.
    updateCaption_ = update_->text();
    update_->setText(tr(updatingCaption));
    update_->setEnabled(false);
    showChanges_->setEnabled(false);
    // The client is created first because the session works on it. The lambda lets the session
    // make further clients of its own, each built the same way.
    client_ = std::make_unique<CurlFtpClient>(ServerTrust(defaultKeyFolder()));
    session_ = std::make_unique<KvInetSession>(*client_, prompter_, *progress_, [] {
        return std::make_unique<CurlFtpClient>(ServerTrust(defaultKeyFolder()));
    });
    // A server that does not prove its identity is offered through the prompter; an SSH key
    // with a passphrase asks for it in a password field.
    session_->setConnectQuestions(
        {{}, [this](const std::string& keyFile) { return askKeyPassphrase(this, keyFile); }});
    // The capture calls currentSettings in the dialog's thread before the worker starts, so the
    // worker holds a copy and later edits in the fields do not affect the run.
    worker_ = std::thread([this, dryRun, settings = currentSettings()] {
        bool failed = dryRun ? session_->dryRun(settings) : session_->upload(settings);
        // The session is closed before uploadEnded is emitted. The signal is the worker's last
        // step, so the join in finishUpload has hardly anything to wait for.
        session_->close();
        emit uploadEnded(failed);
    });
}

void CDlgFileTransfer::finishUpload(bool failed) {
    // Joining first means the worker no longer uses the session when its changes are read and it
    // is destroyed.
    worker_.join();
    // The list has to be built while session_ still exists. transferring_ stays set while the
    // message is up, so startRun refuses a new run until the cleanup below is done.
    if (dryRun_ && !failed) {
        std::string list;
        for (const std::string& line : describeChanges(session_->changes())) {
            list += line + "\r\n";
        }
        prompter_.message(
            {list, std::string(changesCaption), MessageIcon::information, MessageButtons::ok});
    }
    // The session was given the client, so it is destroyed before it.
    session_.reset();
    client_.reset();
    showValue(*status_,
              tr(failed ? publish_texts::runFailed.data() : publish_texts::runSucceeded.data()));
    update_->setText(updateCaption_);
    update_->setEnabled(true);
    showChanges_->setEnabled(true);
    transferring_ = false;
}

// Returns true only when no run is active. Otherwise the dialog stays open even after a yes: the
// abort is merely requested, and the user can close once finishUpload has cleared transferring_.
// As long as that flag is set here, session_ exists.
bool CDlgFileTransfer::mayClose() {
    if (!transferring_) {
        return true;
    }
    if (session_->aborted()) {
        prompter_.message({std::string(waitText), std::string(waitCaption), MessageIcon::none,
                           MessageButtons::ok});
    } else if (prompter_.message({std::string(abortQuestion), std::string(abortCaption),
                                  MessageIcon::none, MessageButtons::yesNo}) == Answer::yes &&
               transferring_) {
        // The run may have ended while the question was open, and finishUpload then resets
        // session_. Testing transferring_ again after the answer keeps this branch from using a
        // null session.
        showValue(*status_, tr(closingStatus));
        session_->requestAbort();
    }
    return false;
}

void CDlgFileTransfer::keepFields() {
    fields_ = currentSettings(); // the fields, without the folder
}

void CDlgFileTransfer::reject() {
    if (closing_ || !mayClose()) {
        return;
    }
    // QDialog::reject can lead to a close event; with closing_ set, closeEvent accepts it instead
    // of calling reject again.
    closing_ = true;
    // The fields are stored before QDialog::reject signals the end of the dialog, so whoever
    // reacts to that signal finds the new values.
    keepFields();
    QDialog::reject();
    closing_ = false;
}

void CDlgFileTransfer::closeEvent(QCloseEvent* event) {
    // The close box passes the same guard as Close and Escape; reject hides the dialog itself.
    if (closing_) {
        // This event comes from within reject, where the guard has already been passed.
        event->accept();
        return;
    }
    // The event is refused because reject decides: if mayClose says no, the dialog simply stays
    // open.
    event->ignore();
    reject();
}

} // namespace twk
