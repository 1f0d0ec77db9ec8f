/*
 * Shows the link dialog, fills it from a request and turns the user's choice into an answer. The
 * widgets hold the entered state, while the functions of link_dialog.h decide the opening kind,
 * the target and the outcome of Select... The constructor builds the controls before it fills
 * them, and later changes of kind or local file go through updateEnabling, which derives what is
 * usable from the checked radio and unreadableLocalFile_. OK runs accept, which either shows a
 * refusal and stays open or stores the answer and closes. runLinkDialog wraps all this in one
 * modal call.
 */
#include "designer/editor/link_dialog_qt.h"

#include "designer/editor/link_dialog_ids.h"

#include "designer/shell/text_qt.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace twk {
namespace {

// Hands the widget back so that creation and naming fit in one expression. Without an accessible
// name the property is left unset.
template <class W> W* named(W* widget, const char* id, const QString& accessibleName = {}) {
    widget->setObjectName(QLatin1String(id));
    if (!accessibleName.isEmpty()) {
        widget->setAccessibleName(accessibleName);
    }
    return widget;
}

// The limit also holds for setText, so a longer target passed in by a request is cut to
// maxLinkText characters.
QLineEdit* lineEdit(const char* id, const QString& accessibleName) {
    auto* edit = named(new QLineEdit, id, accessibleName);
    edit->setMaxLength(static_cast<int>(maxLinkText));
    return edit;
}

// The text is looked up at run time, so callers mark their literals with QT_TRANSLATE_NOOP under
// this same context; a different context there would leave the hint untranslated.
QLabel* hint(const char* id, const char* text) {
    auto* label = named(new QLabel(QCoreApplication::translate("twk::CLinkDialog", text)), id);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

// The pages parameter is moved from here on; only pages_ may be read. showState writes into
// widgets that buildControls creates, so their order is fixed.
CLinkDialog::CLinkDialog(const LinkDialogRequest& request, std::vector<SitePage> pages,
                         Prompter& prompter, QWidget* parent)
    : QDialog(parent), pages_(std::move(pages)), prompter_(prompter) {
    setObjectName(QLatin1String(linkDialogIds::dialog));
    setWindowTitle(
        (request.editing ? tr("TWK Editor - Edit Link") : tr("TWK Editor - Insert Link")));
    buildControls();
    showState(initialLinkState(request, pages_));
}

void CLinkDialog::buildControls() {
    kinds_ = new QButtonGroup(this);
    // The order must match LinkKind: the index becomes the button's id and kind() casts it back,
    // so the third entry, id 2, is LinkKind::external.
    const std::array<std::pair<const char*, const char*>, 4> radios = {
        {{linkDialogIds::pageLink, QT_TRANSLATE_NOOP("twk::CLinkDialog", "TWK page")},
         {linkDialogIds::localLink, QT_TRANSLATE_NOOP("twk::CLinkDialog", "Local Link")},
         {linkDialogIds::externalLink, QT_TRANSLATE_NOOP("twk::CLinkDialog", "External Link")},
         {linkDialogIds::mailLink, QT_TRANSLATE_NOOP("twk::CLinkDialog", "Mail Link")}}};
    for (std::size_t i = 0; i < radios.size(); ++i) {
        kindRadios_[i] = named(new QRadioButton(tr(radios[i].second)), radios[i].first);
        kinds_->addButton(kindRadios_[i], static_cast<int>(i));
    }
    pageList_ = named(new QComboBox, linkDialogIds::pageList, tr("Page of the site"));
    // Entries are added in the order of pages_, without sorting, because the list's index is later
    // used as an index into pages_.
    for (const SitePage& page : pages_) {
        pageList_->addItem(toQt(page.name));
    }
    localEdit_ = lineEdit(linkDialogIds::localFile, tr("File in the user directory"));
    select_ = named(new QPushButton(tr("Select..")), linkDialogIds::select);
    localHint_ =
        hint(linkDialogIds::localHint, QT_TRANSLATE_NOOP("twk::CLinkDialog", "(e.g. myfile.zip)"));
    externalEdit_ = lineEdit(linkDialogIds::webAddress, tr("Web address"));
    externalHint_ =
        hint(linkDialogIds::webHint,
             QT_TRANSLATE_NOOP("twk::CLinkDialog", "(e.g. http://www.example.com/index.html)"));
    mailEdit_ = lineEdit(linkDialogIds::mailAddress, tr("Mail address"));
    mailHint_ = hint(linkDialogIds::mailHint,
                     QT_TRANSLATE_NOOP("twk::CLinkDialog", "(e.g. someone@example.com)"));

    // The widgets get their parent when this grid joins the dialog's own layout below; from then
    // on the dialog owns them.
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->addWidget(kindRadios_[0], 0, 0);
    grid->addWidget(pageList_, 0, 1, 1, 2);
    grid->addWidget(kindRadios_[1], 1, 0);
    grid->addWidget(localEdit_, 1, 1);
    grid->addWidget(select_, 1, 2);
    grid->addWidget(localHint_, 2, 1, 1, 2);
    grid->addWidget(kindRadios_[2], 3, 0);
    grid->addWidget(externalEdit_, 3, 1, 1, 2);
    grid->addWidget(externalHint_, 4, 1, 1, 2);
    grid->addWidget(kindRadios_[3], 5, 0);
    grid->addWidget(mailEdit_, 5, 1, 1, 2);
    grid->addWidget(mailHint_, 6, 1, 1, 2);

    auto* windows = new QGroupBox;
    windows->setAccessibleName(tr("Window"));
    auto* windowRow = new QHBoxLayout(windows);
    // The group box as parent makes these two radios exclusive between themselves; the four kinds
    // are kept exclusive by kinds_.
    sameWindow_ = named(new QRadioButton(tr("Show in same window")), linkDialogIds::sameWindow);
    newWindow_ = named(new QRadioButton(tr("Show in new window")), linkDialogIds::newWindow);
    windowRow->addWidget(sameWindow_);
    windowRow->addWidget(newWindow_);
    windowRow->addStretch();

    auto* buttons = new QDialogButtonBox;
    ok_ = named(buttons->addButton(QDialogButtonBox::Ok), linkDialogIds::ok);
    auto* cancel = named(buttons->addButton(QDialogButtonBox::Cancel), linkDialogIds::cancel);
    // Push buttons in a QDialog are auto-default, so a focused Select.. or Cancel would otherwise
    // take the Enter key from OK.
    select_->setAutoDefault(false);
    ok_->setAutoDefault(false);
    cancel->setAutoDefault(false);
    // Enter is OK, Escape Cancel, as in every dialog of the editor.
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLinkDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLinkDialog::reject);
    // One change of kind toggles two buttons and so calls this twice; that is harmless because
    // updateEnabling reads the current state and not the signal's arguments.
    connect(kinds_, &QButtonGroup::idToggled, this, [this] { updateEnabling(); });
    connect(select_, &QPushButton::clicked, this, &CLinkDialog::selectLocalFile);
    // A name typed by hand replaces the unreadable choice.
    connect(localEdit_, &QLineEdit::textEdited, this, [this] {
        // textEdited comes from user edits and not from setText, so filling the edit by code
        // leaves this flag alone.
        unreadableLocalFile_ = false;
        updateEnabling();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(windows);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(440);
}

// Null for a page link, which takes its target from the list; callers have to check for it.
QLineEdit* CLinkDialog::editOf(LinkKind kind) const {
    switch (kind) {
    case LinkKind::local:
        return localEdit_;
    case LinkKind::mail:
        return mailEdit_;
    case LinkKind::external:
        return externalEdit_;
    default:
        return nullptr;
    }
}

// checkedId() is -1 while no radio is checked; the maximum turns that into LinkKind::page instead
// of an invalid value.
LinkKind CLinkDialog::kind() const {
    return static_cast<LinkKind>(std::max(0, kinds_->checkedId()));
}

// Only the edit of the opening kind gets text. An index of -1 leaves the page list without a
// selection.
void CLinkDialog::showState(const LinkDialogState& state) {
    kindRadios_[static_cast<std::size_t>(state.kind)]->setChecked(true);
    pageList_->setCurrentIndex(state.pageIndex);
    if (QLineEdit* edit = editOf(state.kind)) {
        edit->setText(toQt(state.text));
    }
    (state.newWindow ? newWindow_ : sameWindow_)->setChecked(true);
    updateEnabling();
}

void CLinkDialog::updateEnabling() {
    const LinkKind k = kind();
    pageList_->setEnabled(k == LinkKind::page);
    for (QWidget* w : {static_cast<QWidget*>(localEdit_), static_cast<QWidget*>(select_),
                       static_cast<QWidget*>(localHint_)}) {
        w->setEnabled(k == LinkKind::local);
    }
    externalEdit_->setEnabled(k == LinkKind::external);
    externalHint_->setEnabled(k == LinkKind::external);
    mailEdit_->setEnabled(k == LinkKind::mail);
    mailHint_->setEnabled(k == LinkKind::mail);
    // A mail link has no window choice to make, but the disabled radios keep their check and
    // accept still reads it.
    sameWindow_->setEnabled(k != LinkKind::mail);
    newWindow_->setEnabled(k != LinkKind::mail);
    ok_->setEnabled(linkOkEnabled(k, unreadableLocalFile_));
}

void CLinkDialog::selectLocalFile() {
    // The qualification is needed because the member of the same name hides the free function.
    const LocalFileSelection selection = twk::selectLocalFile(prompter_);
    switch (selection.outcome) {
    case LocalFileOutcome::none:
        // Even the flag stays as it was: cancelling after an unreadable choice does not make OK
        // usable again.
        return;
    case LocalFileOutcome::unreadable:
        unreadableLocalFile_ = true;
        break;
    case LocalFileOutcome::chosen:
        unreadableLocalFile_ = false;
        localEdit_->setText(toQt(selection.targetName));
        break;
    }
    updateEnabling();
}

// Overrides QDialog's slot, so the checks also apply when accept is called other than by the OK
// button.
void CLinkDialog::accept() {
    if (!ok_->isEnabled()) {
        return;
    }
    const LinkKind k = kind();
    const QLineEdit* edit = editOf(k);
    // For a page link the text is empty and the list's index decides; for the other kinds the
    // edit's text does.
    const auto target = linkTarget(k, edit ? fromQt(edit->text()) : std::string(), pages_,
                                   pageList_->currentIndex());
    if (const auto* refusal = std::get_if<MessageRequest>(&target)) {
        prompter_.message(*refusal);
        return;
    }
    // Stored before the base call closes the dialog, so that answer() is complete once exec()
    // returns.
    answer_ = {true, std::get<std::string>(target), sameWindow_->isChecked() ? 0 : 1};
    QDialog::accept();
}

LinkDialogAnswer runLinkDialog(const LinkDialogRequest& request, Prompter& prompter,
                               QWidget* parent) {
    CCfgContainter settings = CCfgContainter::editorStore();
    (void)settings.Load(); // no editor settings: no pages
    CLinkDialog dialog(request, readSitePages(settings), prompter, parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) {
        // A default answer, whose accepted flag is false, tells the caller that nothing was
        // chosen.
        return {};
    }
    return dialog.answer();
}

} // namespace twk
