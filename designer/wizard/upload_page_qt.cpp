/*
 * Builds the wizard page for meta texts, character set, publishing options and projects, and
 * starts generating, viewing and uploading the site. The settings store is the shared state:
 * controls are filled from it on the first activation and on refresh, check boxes and the
 * character set write back at once, and line edits write when they lose the focus or when
 * storePendingEdits is called. A run goes through the pipeline, which reports its states back to
 * the page and asks for the follow-up, browser or transfer dialog, that was handed to start. Until
 * initialised_ is set the controls hold no settings, so code that may run earlier reads the store
 * instead.
 */
#include "designer/wizard/upload_page_qt.h"

#include "designer/editor/editor_window.h"
#include "designer/publish/ftpc_settings.h"
#include "designer/publish/progress_dialog_qt.h"
#include "designer/publish/projects.h"
#include "designer/publish/transfer_dialog_qt.h"
#include "designer/settings/cfg_container.h"
#include "designer/settings/password_protection.h"
#include "designer/shell/site_folder.h"
#include "designer/shell/text_qt.h"
#include "designer/wizard/site_address.h"
#include "designer/wizard/upload_page_ids.h"
#include "designer/wizard/wizard_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <filesystem>

namespace twk {
namespace {

// The texts here are only marked for translation and are translated where they are used. The
// context has to stay the class name, since that is where tr() looks them up.
constexpr const char* pageTitle = QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "Upload & Other");
constexpr std::string_view metaSection = "meta";
constexpr std::string_view generatorSection = "generator";
constexpr std::string_view ftpSection = "ftpc";
// Counted in bytes of the converted text: 800 are kept whole, 801 are cut to 800 with a message.
constexpr std::size_t maxMetaLength = 800;
constexpr std::string_view metaCutText =
    "Text exceeded maximum length allowed.\n\nText has been cut.";
constexpr std::string_view metaCutCaption = "TWK";

constexpr const char* generateText = QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "Generate");
constexpr const char* generatingText = QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "Generating...");
constexpr const char* viewText = QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "View");
constexpr const char* startingText = QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "Starting...");
constexpr const char* homePageText =
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "&Tarnwick Homepage");
constexpr const char* loadingText = QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "Loading...");
constexpr const char* entryPage = "/html/default.htm";
constexpr const char* htmlFolder = "/html";

struct MetaField {
    const char* id;
    const char* label;
    std::string_view entry;
};
// buildControls walks this table and fills meta_ by the same index, so a new row also needs a
// place in meta_.
constexpr MetaField metaFields[] = {
    {uploadPageIds::author, QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "&Author:"), "author"},
    {uploadPageIds::language, QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "&Language:"), "language"},
    {uploadPageIds::keywords, QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "&Keywords:"), "keywords"},
    {uploadPageIds::description, QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "&Description:"),
     "description"},
};

// Position in the list = the value of meta.charset.
constexpr const char* charsetTexts[] = {
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "Latin1 (Western Europe/America)"),
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "Latin2 (Central and Eastern Europe)"),
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "Cyrillic (Eastern Europe)"),
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "Greek"),
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "Turkish"),
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "Baltic"),
};

// entry views a string literal, which lives as long as the program; the handlers connected in
// buildControls keep such views and rely on that.
struct GeneratorOption {
    const char* id;
    const char* text;
    std::string_view entry;
};
constexpr GeneratorOption saveEditorOption = {
    uploadPageIds::saveInEditor,
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "always save file in TWK Editor before generate"),
    "saveeditor"};
constexpr GeneratorOption browserOption = {
    uploadPageIds::generateBeforeBrowser,
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "always generate files before starting browser"),
    "genbrowser"};
constexpr GeneratorOption uploadOption = {
    uploadPageIds::generateBeforeUpload,
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "al&ways generate files before upload"),
    "genupload"};
// Read with Get only: the key stays absent until the box is changed.
constexpr GeneratorOption modernOption = {
    uploadPageIds::generateModern,
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "Also &make pages for phones and current browsers"),
    "genmodern"};
constexpr const char* modernGroupTitle =
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "Current browsers");
constexpr const char* siteAddressLabel =
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "S&ite address");
constexpr std::string_view siteAddressEntry = "siteaddress";

// Takes the untranslated text and translates it here. Without setAutoDefault(false), a button
// inside a dialog could be pressed by the Enter key while the user types in a line edit.
QPushButton* makeButton(const char* id, const char* text, QWidget* parent) {
    auto* button =
        new QPushButton(QCoreApplication::translate("twk::CMyPropertyPage4", text), parent);
    button->setObjectName(QString::fromLatin1(id));
    button->setAutoDefault(false);
    return button;
}

// Only the first character counts: "1" and "10" are on, while "0", "true" and an empty value are
// off.
bool isOn(std::string_view value) {
    return value.starts_with('1');
}

const char* flagText(bool on) {
    return on ? "1" : "0";
}

// The wait cursor for as long as the object lives.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt stacks override cursors and each set needs exactly one restore; a copy would restore a
    // second time.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// The runner exists before the pipeline that is handed a reference to it, and the pipeline before
// the controls whose handlers use it. The page passes itself as well, to receive the state changes
// and follow-ups.
CMyPropertyPage4::CMyPropertyPage4(WizardServices& services, QWidget* parent)
    : CWizardPage(services, parent), siteFolder_(siteFolder()),
      runner_(std::make_unique<SpawnProcessRunner>()) {
    setObjectName(QLatin1String(uploadPageIds::page));
    setWindowTitle(tr(pageTitle));
    pipeline_ = std::make_unique<GenerationPipeline>(GenerationServices{
        services.settings(), services.editor(), services.prompter(), *runner_, *this, siteFolder_});
    buildControls();
}

CMyPropertyPage4::~CMyPropertyPage4() = default;

// Creates and connects the controls but reads no settings; the character set list stays empty
// until onSetActive fills it.
void CMyPropertyPage4::buildControls() {
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < std::size(metaFields); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(metaFields[i].id));
        // eventFilter sees the edit lose the focus through this and stores its text then.
        edit->installEventFilter(this);
        form->addRow(tr(metaFields[i].label), edit);
        meta_[i] = {edit, metaFields[i].entry};
    }

    auto* charsetGroup = new QGroupBox(tr("Cha&racter set"), this);
    charset_ = new QComboBox(charsetGroup);
    charset_->setObjectName(QLatin1String(uploadPageIds::charset));
    charset_->setAccessibleName(tr("Character set"));
    (new QVBoxLayout(charsetGroup))->addWidget(charset_);
    connect(charset_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is the stored value, so Cyrillic is written as "2". No selection, index -1, is
        // written as 0.
        services().settings().Set(metaSection, "charset", std::to_string(index < 0 ? 0 : index));
    });

    auto* transferGroup = new QGroupBox(tr("File transfer"), this);
    auto* transferLayout = new QGridLayout(transferGroup);
    transfer_ = makeButton(uploadPageIds::transfer,
                           QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "&Start file transfer..."),
                           transferGroup);
    generateBeforeUpload_ = new QCheckBox(tr(uploadOption.text), transferGroup);
    generateBeforeUpload_->setObjectName(QString::fromLatin1(uploadOption.id));
    transferLayout->addWidget(new QLabel(tr("Publish your site"), transferGroup), 0, 0);
    transferLayout->setColumnStretch(0, 1);
    transferLayout->addWidget(transfer_, 0, 1);
    transferLayout->addWidget(generateBeforeUpload_, 1, 0, 1, 2);
    connect(transfer_, &QPushButton::clicked, this, &CMyPropertyPage4::startFileTransfer);

    QWidget* modernGroup = buildModernGroup();

    auto* projectGroup = new QGroupBox(tr("Save this project, load a project"), this);
    auto* projectLayout = new QHBoxLayout(projectGroup);
    loadProject_ =
        makeButton(uploadPageIds::loadProject,
                   QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "Load &project..."), projectGroup);
    saveProject_ =
        makeButton(uploadPageIds::saveProject,
                   QT_TRANSLATE_NOOP("twk::CMyPropertyPage4", "Sav&e project..."), projectGroup);
    projectLayout->addWidget(loadProject_);
    projectLayout->addWidget(saveProject_);
    projectLayout->addStretch();
    connect(loadProject_, &QPushButton::clicked, this, &CMyPropertyPage4::loadProject);
    connect(saveProject_, &QPushButton::clicked, this, &CMyPropertyPage4::saveProject);

    version_ = new QLabel(this);
    version_->setObjectName(QLatin1String(uploadPageIds::version));
    homePage_ = makeButton(uploadPageIds::homePage, homePageText, this);
    connect(homePage_, &QPushButton::clicked, this, &CMyPropertyPage4::openHomePage);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(version_);
    bottom->addStretch();
    bottom->addWidget(homePage_);

    // The page's own copies of the wizard's buttons and two options kept in the settings only.
    generate_ = makeButton(uploadPageIds::generate, generateText, this);
    view_ = makeButton(uploadPageIds::view, viewText, this);
    connect(generate_, &QPushButton::clicked, this, &CMyPropertyPage4::runGenerate);
    connect(view_, &QPushButton::clicked, this, &CMyPropertyPage4::runView);
    saveEditor_ = new QCheckBox(tr(saveEditorOption.text), this);
    saveEditor_->setObjectName(QString::fromLatin1(saveEditorOption.id));
    generateBeforeBrowser_ = new QCheckBox(tr(browserOption.text), this);
    generateBeforeBrowser_->setObjectName(QString::fromLatin1(browserOption.id));
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{generate_, view_, saveEditor_, generateBeforeBrowser_}) {
        // Hidden but still in use: wanted() reads the two check boxes, and showRunState and
        // openBrowser go on setting the buttons.
        hidden->hide();
    }

    const std::pair<QCheckBox*, std::string_view> options[] = {
        {saveEditor_, saveEditorOption.entry},
        {generateBeforeBrowser_, browserOption.entry},
        {generateBeforeUpload_, uploadOption.entry},
    };
    for (const auto& [check, entry] : options) {
        // entry is captured by value, because options is gone when this function returns.
        connect(check, &QCheckBox::toggled, this, [this, entry](bool on) {
            services().settings().Set(generatorSection, entry, flagText(on));
        });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(charsetGroup);
    layout->addWidget(modernGroup);
    layout->addWidget(transferGroup);
    layout->addWidget(projectGroup);
    layout->addStretch();
    layout->addLayout(bottom);
}

QWidget* CMyPropertyPage4::buildModernGroup() {
    auto* group = new QGroupBox(tr(modernGroupTitle), this);
    generateModern_ = new QCheckBox(tr(modernOption.text), group);
    generateModern_->setObjectName(QString::fromLatin1(modernOption.id));
    // Connected apart from the other options because its key may be absent; it is first written
    // when the user toggles the box.
    connect(generateModern_, &QCheckBox::toggled, this, [this](bool on) {
        services().settings().Set(generatorSection, modernOption.entry, flagText(on));
    });
    siteAddress_ = new QLineEdit(group);
    siteAddress_->setObjectName(QLatin1String(uploadPageIds::siteAddress));
    // The marker of the access key is taken out, so that a screen reader gets "Site address" and
    // not "S&ite address".
    siteAddress_->setAccessibleName(tr(siteAddressLabel).remove(u'&'));
    siteAddress_->setPlaceholderText(QStringLiteral("https://www.example.org/"));
    siteAddress_->installEventFilter(this);
    auto* form = new QFormLayout(group);
    form->addRow(generateModern_);
    form->addRow(tr(siteAddressLabel), siteAddress_);
    return group;
}

// Does its work only on the first activation. The list entries must come before fillControls,
// which compares the stored character set with their number.
void CMyPropertyPage4::onSetActive() {
    if (initialised_) {
        return;
    }
    for (const char* text : charsetTexts) {
        // Adding the first entry to an empty combo box selects it and signals the change;
        // unblocked, that would write 0 over the stored character set before it is read.
        QSignalBlocker quiet(charset_);
        charset_->addItem(QCoreApplication::translate("twk::CMyPropertyPage4", text));
    }
    fillControls();
    initialised_ = true;
}

// Before the first activation there is nothing to bring up to date, as onSetActive reads the store
// then.
void CMyPropertyPage4::refresh() {
    if (initialised_) {
        fillControls();
    }
}

// Stores the line edits without waiting for a change of focus, for text typed into an edit that
// still has it. The other controls have already stored themselves.
void CMyPropertyPage4::storePendingEdits() {
    // Before the first activation the edits are empty, not emptied.
    if (!initialised_) {
        return;
    }
    for (const MetaEdit& meta : meta_) {
        storeMetaText(meta);
    }
    storeSiteAddress();
}

void CMyPropertyPage4::fillControls() {
    CCfgContainter& settings = services().settings();
    const std::pair<QCheckBox*, std::string_view> options[] = {
        {saveEditor_, saveEditorOption.entry},
        {generateBeforeBrowser_, browserOption.entry},
        {generateBeforeUpload_, uploadOption.entry},
    };
    for (const auto& [check, entry] : options) {
        // Setting the box would signal toggled and write the value straight back, which would turn
        // a stored "10" into "1".
        const QSignalBlocker quiet(check);
        check->setChecked(isOn(settings.GetOrCreate(generatorSection, entry, "1")));
    }
    version_->setText(
        toQt("Korvala Tarnwick " + settings.GetOrCreate("general", "version", "0.0")));
    {
        QSignalBlocker quiet(charset_);
        // Text that is no number counts as 0. A value outside the list, such as 7 with six
        // entries, shows no selection, and since signals are blocked it stays in the settings
        // until the user chooses.
        int charset = std::atoi(settings.GetOrCreate(metaSection, "charset", "0").c_str());
        charset_->setCurrentIndex(charset >= 0 && charset < charset_->count() ? charset : -1);
    }
    for (const MetaEdit& meta : meta_) {
        meta.edit->setText(toQt(settings.GetOrCreate(metaSection, meta.entry, "")));
    }
    {
        const QSignalBlocker quiet(generateModern_);
        // Get leaves an absent key absent and the box unchecked. The blocker matters here too,
        // because a refresh that clears a checked box would otherwise create the key with "0".
        const std::string* modern = settings.Get(generatorSection, modernOption.entry);
        generateModern_->setChecked(modern && isOn(*modern));
    }
    // As with the option above, a site without an address shows an empty edit and gains no key.
    const std::string* address = settings.Get(generatorSection, siteAddressEntry);
    siteAddress_->setText(address ? toQt(*address) : QString());
}

// Stores a line edit's text when it loses the focus and then leaves the event to the base class,
// so that storing does not stop the edit's own handling.
bool CMyPropertyPage4::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        for (const MetaEdit& meta : meta_) {
            if (watched == meta.edit) {
                storeMetaText(meta);
            }
        }
        // The edit's own context menu takes the focus for a moment; the address is not done.
        if (watched == siteAddress_ &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            storeSiteAddress();
        }
    }
    return CWizardPage::eventFilter(watched, event);
}

// Checks the typed address, then stores and shows its trimmed form. After a refusal the settings
// keep their former address and the edit keeps what was typed, so the user can correct it.
void CMyPropertyPage4::storeSiteAddress() {
    CCfgContainter& settings = services().settings();
    const QString typed = siteAddress_->text();
    // These have to be collected from the typed text, before the conversion below, where such
    // characters can no longer be told apart.
    const std::vector<char32_t> lost = charactersOutsideCp1252(typed);
    const std::string address = trimmedSiteAddress(fromQt(typed));
    if (!lost.empty() || !siteAddressAccepted(address)) {
        services().prompter().message(siteAddressRefusal(address, codePointList(lost)));
        return;
    }
    // An existing key does take an empty address, so clearing the edit clears the setting.
    const std::string* stored = settings.Get(generatorSection, siteAddressEntry);
    // An empty edit creates no key.
    if (stored != nullptr || !address.empty()) {
        settings.Set(generatorSection, siteAddressEntry, address);
    }
    if (toQt(address) != typed) {
        siteAddress_->setText(toQt(address));
    }
}

// Converts the text, drops double quotes, cuts it, shows the result and stores it. The steps work
// on one string, so the edit and the settings end up with the same text.
void CMyPropertyPage4::storeMetaText(const MetaEdit& meta) {
    std::string text = fromTypedText(meta.edit->text(), services().prompter(), metaCutCaption);
    // The generator writes meta texts between double quotes.
    std::erase(text, '"');
    // Measured after the quotes are gone: 801 bytes with one quote among them come to 800 and are
    // not cut.
    const bool tooLong = text.size() > maxMetaLength;
    if (tooLong) {
        text.resize(maxMetaLength);
    }
    // The edit shows what is stored, so a character that became '?' is told only once.
    if (toQt(text) != meta.edit->text()) {
        meta.edit->setText(toQt(text));
    }
    // The message follows the update of the edit on purpose. The box can take the focus and lead
    // back here through eventFilter, and by then the edit holds the shortened text, so there is no
    // second message.
    if (tooLong) {
        services().prompter().message({std::string(metaCutText), std::string(metaCutCaption),
                                       MessageIcon::exclamation, MessageButtons::ok});
    }
    services().settings().Set(metaSection, meta.entry, text);
}

// The wizard may ask before this page was ever shown, when the boxes do not yet reflect the
// settings; then the store answers, with "1" for a missing key.
bool CMyPropertyPage4::wanted(QCheckBox* check, std::string_view entry) {
    return initialised_ ? check->isChecked()
                        : isOn(services().settings().GetOrCreate(generatorSection, entry, "1"));
}

// Hands the pipeline the follow-up and whether the editor's page is to be saved first. What comes
// afterwards arrives through generationStateChanged and performFollowUp.
void CMyPropertyPage4::startRun(FollowUp followUp) {
    pipeline_->start(followUp, wanted(saveEditor_, saveEditorOption.entry));
}

void CMyPropertyPage4::runGenerate() {
    // The cursor covers only the call that starts the run and is back to normal when this function
    // returns.
    WaitCursor waiting;
    startRun(FollowUp::none);
}

// Either generates first and leaves the browser to performFollowUp, or opens it at once on the
// pages already there.
void CMyPropertyPage4::runView() {
    WaitCursor waiting;
    if (wanted(generateBeforeBrowser_, browserOption.entry)) {
        startRun(FollowUp::view);
    } else {
        openBrowser();
    }
}

// Same choice as runView, but without a wait cursor, which would otherwise lie over the modal
// transfer dialog in the direct case.
void CMyPropertyPage4::startFileTransfer() {
    if (wanted(generateBeforeUpload_, uploadOption.entry)) {
        startRun(FollowUp::upload);
    } else {
        openTransferDialog();
    }
}

void CMyPropertyPage4::showRunState(GenerationState state) {
    // The page's buttons come back when the wait is over; the wizard's after the follow-up.
    const bool busy = state == GenerationState::writing || state == GenerationState::waiting;
    generate_->setText(tr(busy ? generatingText : generateText));
    for (QPushButton* button : {generate_, view_, transfer_, loadProject_}) {
        button->setEnabled(!busy);
    }
    // Any state but idle counts as running for the wizard, so its buttons stay blocked during the
    // follow-up, when this page's buttons are already free.
    services().setGenerationRunning(state != GenerationState::idle);
}

void CMyPropertyPage4::generationStateChanged(GenerationState state) {
    showRunState(state);
}

// The pipeline calls this when a run has reached its follow-up; FollowUp::none matches neither
// branch and does nothing.
void CMyPropertyPage4::performFollowUp(FollowUp action) {
    if (action == FollowUp::view) {
        openBrowser();
    } else if (action == FollowUp::upload) {
        openTransferDialog();
    }
}

// The task is queued even when the caller is already on the page's thread, so it runs later from
// the event loop and not inside the caller. Qt drops tasks still queued when the page is
// destroyed.
void CMyPropertyPage4::postToUi(std::function<void()> task) {
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void CMyPropertyPage4::openBrowser() {
    if (siteFolder_.empty()) {
        return;
    }
    view_->setText(tr(startingText));
    view_->setEnabled(false);
    services().openInBrowser(siteFolder_ + entryPage);
    view_->setText(tr(viewText));
    // The button is not simply enabled again: while the pipeline is waiting, showRunState has it
    // disabled and it must stay so.
    view_->setEnabled(pipeline_->state() != GenerationState::waiting);
}

void CMyPropertyPage4::openHomePage() {
    homePage_->setText(tr(startingText));
    homePage_->setEnabled(false);
    services().openInBrowser(std::string(productHomePage));
    homePage_->setText(tr(homePageText));
    homePage_->setEnabled(true);
}

// Fills the dialog from the settings, runs it and writes its fields back. The result of exec is
// not consulted; what is kept depends on what dialog.fields() returns.
void CMyPropertyPage4::openTransferDialog() {
    CCfgContainter& settings = services().settings();
    FtpFields shown;
    shown.server = settings.GetOrCreate(ftpSection, "server", "");
    shown.user = settings.GetOrCreate(ftpSection, "user", "");
    shown.root = settings.GetOrCreate(ftpSection, "root", "");
    // A password that cannot be revealed shows as empty and stays stored until another one is
    // typed.
    Result<std::string> password = ftpPasswordForTransfer(settings);
    shown.password = password ? password.value() : std::string();
    shown.passive = isOn(settings.GetOrCreate(ftpSection, "passiveMode", "1"));
    shown.onlyNewer = isOn(settings.GetOrCreate(ftpSection, "onlynewer", "1"));
    Result<ConnectionKind> kind = readConnectionKind(settings);
    // An unreadable kind ends the call before the dialog opens, so the stored value is not
    // replaced by a guess.
    if (!kind) {
        services().prompter().message({kind.error(), "FTP Error", MessageIcon::error});
        return;
    }
    shown.kind = kind.value();
    // Noted before the dialog runs, since it decides below whether plain FTP is written out.
    const bool kindStored = settings.Get(ftpSection, "protocol") != nullptr;
    const std::string* connections = settings.Get(ftpSection, "connections");
    shown.connections = connectionsFromText(connections ? *connections : "");

    CDlgFileTransfer dialog(services().prompter(), siteFolder_ + htmlFolder, shown, this);
    dialog.exec();

    const FtpFields& kept = dialog.fields();
    settings.Set(ftpSection, "server", kept.server);
    settings.Set(ftpSection, "user", kept.user);
    settings.Set(ftpSection, "root", kept.root);
    settings.Set(ftpSection, "passiveMode", flagText(kept.passive));
    settings.Set(ftpSection, "onlynewer", flagText(kept.onlyNewer));
    // A site that never chose a kind keeps its settings as they were while it stays on FTP.
    if (kindStored || kept.kind != ConnectionKind::ftp) {
        settings.Set(ftpSection, "protocol", std::string(infoOf(kept.kind).key));
    }
    // The comparison is with what was shown, not with what is stored: a password that could not be
    // revealed was shown empty, and leaving it empty counts as no change.
    if (kept.password != shown.password) {
        (void)storeFtpPassword(settings, kept.password);
    }
}

// Returns only when the progress dialog has closed, so the project commands that call it wait for
// the job's dialog.
void CMyPropertyPage4::showProgress(const ProjectJob& job) {
    CDlgProgress progress(job, services().prompter(), this);
    progress.exec();
}

void CMyPropertyPage4::saveProject() {
    ProjectCommands projects({services().settings(), services().prompter(), siteFolder_,
                              [this](const ProjectJob& job) { showProgress(job); }});
    projects.save();
}

void CMyPropertyPage4::loadProject() {
    // The disabled button alone is not enough, because showRunState frees it once the waiting is
    // over, while the follow-up of the run may still be going on.
    if (!pipeline_->idle()) {
        return;
    }
    ProjectCommands projects({services().settings(), services().prompter(), siteFolder_,
                              [this](const ProjectJob& job) { showProgress(job); }});
    std::optional<std::string> name = projects.chooseProjectToLoad();
    if (!name) {
        return;
    }
    // The caption is kept as shown, already translated, and put back after the settings are
    // adopted.
    const QString keptCaption = loadProject_->text();
    loadProject_->setText(tr(loadingText));
    // The editor's page is written now and then let go, so that it can never be saved back
    // over the page the project brings.
    EditorWindow& editor = services().editor();
    (void)editor.savePageIfModified();
    editor.closePage();
    // The files come first, after the editor has let go of its page, and the settings that belong
    // to them second.
    projects.loadFiles(*name);
    {
        WaitCursor waiting;
        // The page takes no input while its settings are being exchanged.
        setEnabled(false);
        projects.adoptSettings(*name);
        loadProject_->setText(keptCaption);
        setEnabled(true);
    }
    // Until this call the controls still show the former project, and an edit losing the focus
    // would store its old text over the settings just adopted.
    services().refreshPages();
}

} // namespace twk
