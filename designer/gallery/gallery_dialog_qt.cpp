/*
 * Lets the user edit one gallery and then generates or deletes it on a worker thread. The
 * constructor opens the description file and reads it into edit_, the working copy behind the
 * fields and the image list; the image buttons change edit_.images and redraw the list through
 * showRows(). startRun() takes over what the controls hold, disables the dialog and starts the
 * worker, which posts its progress and finally finishRun() back to the dialog's thread. Cancelling
 * ends in reject(), which discards a gallery file that opening had created.
 */
#include "designer/gallery/gallery_dialog_qt.h"

#include "common/translatable.h"
#include "designer/gallery/gallery_description.h"
#include "designer/gallery/gallery_dialog_ids.h"
#include "designer/gallery/gallery_editing.h"
#include "designer/gallery/gallery_names.h"
#include "designer/shell/code_page_notice_qt.h"
#include "designer/shell/dialog_keys_qt.h"
#include "designer/shell/text_entry.h"
#include "designer/shell/text_qt.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

namespace twk {
namespace {

constexpr std::string_view addTitle =
    TWK_TRANSLATABLE("twk::Messages", "TWK Image Tool - Select Image Files");
// The filter is a caption and its list of patterns, separated by "|" and closed by "||".
constexpr std::string_view addFilter = TWK_TRANSLATABLE(
    "twk::Messages",
    "Image Gallery Files (*.bmp;*.jpg;*.png;*.pcd)|*.bmp; *.jpeg; *.jpg; *.png; *.pcd||");
constexpr const char* generatingText =
    QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Generating Image Gallery...");
constexpr const char* deletingText =
    QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Deleting Gallery...");
constexpr const char* descriptionHint =
    QT_TRANSLATE_NOOP("twk::CDlgImageGallery",
                      "First Line: text for index page - other lines: text for full image page");
constexpr int progressEnd = 100;
// The window title as the model forms it, with the gallery's name for "%s".
constexpr std::string_view titlePattern =
    QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "TWK - Image Gallery (%s)");

QString shownTitle(const std::string& name) {
    return translatedText("twk::CDlgImageGallery", galleryDialogTitle(name),
                          std::array{titlePattern});
}

// Descriptions keep CR LF line ends; the edit shows LF.
QString descriptionForEdit(const std::string& text) {
    std::string lines;
    for (char c : text) {
        // Drops the CR of each pair, so "a\r\nb" is edited as "a\nb".
        if (c != '\r') {
            lines += c;
        }
    }
    return toQt(lines);
}

// The reverse of descriptionForEdit(): "a\nb" becomes "a\r\nb". A text with CR LF line ends that
// was shown but not edited comes back unchanged, which lets commitDescription() detect real edits
// by comparing.
std::string descriptionFromEdit(const QString& text) {
    std::string stored;
    for (char c : fromQt(text)) {
        if (c == '\n') {
            stored += '\r';
        }
        stored += c;
    }
    return stored;
}

// The list shows a description on one line.
QString descriptionForList(const std::string& text) {
    // Only the view is shortened: "C\r\nmore" appears as "C more", while the stored text keeps its
    // line end.
    return descriptionForEdit(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString imagesCaption(std::size_t count) {
    return CDlgImageGallery::tr("Images (Gallery contains %1 images)").arg(count);
}

QPushButton* button(const char* text, const char* id, QWidget* parent) {
    auto* b = new QPushButton(QCoreApplication::translate("twk::CDlgImageGallery", text), parent);
    b->setObjectName(QString::fromLatin1(id));
    // Push buttons in a QDialog are auto-default, so without this the Enter key could press one of
    // them.
    b->setAutoDefault(false);
    return b;
}

// Each entry shows the translated text and carries the untranslated choice as its data. Selecting
// and reading go by the data, so the description file does not depend on the user's language.
template <std::size_t N>
QComboBox* choiceList(const char* id, const char* name,
                      const std::array<std::string_view, N>& choices, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(id));
    combo->setAccessibleName(QCoreApplication::translate("twk::CDlgImageGallery", name));
    for (std::string_view choice : choices) {
        // translate() needs a null-terminated string, which a string_view does not promise, hence
        // the temporary std::string.
        combo->addItem(
            QCoreApplication::translate("twk::CDlgImageGallery", std::string(choice).c_str()),
            toQt(choice));
    }
    return combo;
}

void selectText(QComboBox* combo, const std::string& text) {
    // findData() returns -1 for a value that is not offered; the first entry is chosen then, so
    // the box is not left without a selection.
    combo->setCurrentIndex(std::max(0, combo->findData(toQt(text))));
}

QLineEdit* lineEdit(const char* id, const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setAccessibleName(QCoreApplication::translate("twk::CDlgImageGallery", name));
    return edit;
}

} // namespace

// gallery_ is opened with the member siteFolder_, since the parameter has been moved from by then.
// siteFolder_ therefore has to be declared before gallery_ in the class.
CDlgImageGallery::CDlgImageGallery(const GalleryDialogServices& services,
                                   const std::string& storedName, std::string siteFolder,
                                   QWidget* parent)
    : QDialog(parent), services_(services), siteFolder_(std::move(siteFolder)),
      gallery_(openGalleryFile(siteFolder_, storedName)) {
    setObjectName(QLatin1String(galleryDialogIds::dialog));
    setWindowTitle(shownTitle(storedName));
    // Set before anything is read, so that renaming and deleting have a name to work with even
    // when the file could not be loaded.
    edit_.storedName = storedName;
    edit_.newName = storedName;
    buildControls();
    // If loading failed, the fields stay empty and the lists keep their first choice.
    if (gallery_.loaded) {
        edit_ = readGalleryForEditing(storedName, gallery_.description, services_.siteSettings);
        fillFromDescription();
    }
    showCount();
}

CDlgImageGallery::~CDlgImageGallery() {
    // Destroying a std::thread that is still joinable ends the program. After a finished run
    // finishRun() has already joined it.
    if (worker_.joinable()) {
        worker_.join();
    }
}

void CDlgImageGallery::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* headlineRow = new QFormLayout;
    headline_ = lineEdit(galleryDialogIds::headline,
                         QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Headline"), this);
    headlineRow->addRow(tr("Headline:"), headline_);
    layout->addLayout(headlineRow);
    layout->addWidget(buildChoices());
    layout->addWidget(buildImages(), 1);
    layout->addWidget(buildLinkTexts());
    // Must follow the other build calls: it connects to headline_, description_ and the three link
    // text fields, which have to exist by then.
    layout->addWidget(buildCodePageNotice());
    layout->addWidget(buildButtons());
}

// The texts are stored in Windows-1252: characters it cannot hold are named as they are typed
// or pasted into any of the fields, once each, since they will show as "?".
QWidget* CDlgImageGallery::buildCodePageNotice() {
    auto* notice = new CodePageNotice(this);
    // textEdited reports only what the user enters, so texts that fillFromDescription() sets do
    // not reach the notice.
    for (QLineEdit* edit : {headline_, previous_, next_, close_}) {
        connect(edit, &QLineEdit::textEdited, notice,
                [notice](const QString& text) { notice->note(charactersBeyondCodePage(text)); });
    }
    // QPlainTextEdit has no signal for user edits alone. textChanged also fires when selectRow()
    // fills the field, so a description is checked when it is shown, too.
    connect(description_, &QPlainTextEdit::textChanged, notice, [this, notice] {
        notice->note(charactersBeyondCodePage(description_->toPlainText()));
    });
    return notice;
}

QWidget* CDlgImageGallery::buildChoices() {
    auto* box = new QGroupBox(tr("Layout"), this);
    auto* grid = new QGridLayout(box);
    thumbsPerLine_ = choiceList(galleryDialogIds::thumbsPerLine,
                                QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Thumbs per line"),
                                GalleryChoices::thumbsPerLine, box);
    placement_ = choiceList(galleryDialogIds::placement,
                            QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Description placement"),
                            GalleryChoices::placement, box);
    thumbSize_ = choiceList(galleryDialogIds::thumbSize,
                            QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Max thumb size"),
                            GalleryChoices::maxThumbSize, box);
    imageSize_ = choiceList(galleryDialogIds::imageSize,
                            QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Max image size"),
                            GalleryChoices::maxImageSize, box);
    const std::pair<const char*, QComboBox*> rows[] = {
        {QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Thumbs per line:"), thumbsPerLine_},
        {QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Description:"), placement_},
        {QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Max thumb size:"), thumbSize_},
        {QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Max image size:"), imageSize_}};
    // Labels and boxes share row 0 and alternate: the first pair takes columns 0 and 1, the fourth
    // 6 and 7.
    int column = 0;
    for (const auto& [text, combo] : rows) {
        auto* label = new QLabel(QCoreApplication::translate("twk::CDlgImageGallery", text), box);
        label->setBuddy(combo);
        grid->addWidget(label, 0, column++);
        grid->addWidget(combo, 0, column++);
    }
    return box;
}

QWidget* CDlgImageGallery::buildImages() {
    imagesGroup_ = new QGroupBox(imagesCaption(0), this);
    imagesGroup_->setObjectName(QLatin1String(galleryDialogIds::imagesGroup));
    auto* row = new QHBoxLayout(imagesGroup_);
    auto* left = new QVBoxLayout;
    list_ = new QTableWidget(0, 2, imagesGroup_);
    list_->setObjectName(QLatin1String(galleryDialogIds::list));
    list_->setAccessibleName(tr("Images"));
    list_->setHorizontalHeaderLabels({tr("Filename"), tr("Description")});
    list_->verticalHeader()->hide();
    list_->setShowGrid(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With one selectable row at most, selectedRow() can use the first selected item it finds.
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Four rows at least; the dialog with its title bar still fits a 1920 x 1080 screen at scale 2.
    list_->setMinimumSize(460, 140);
    list_->horizontalHeader()->setStretchLastSection(true);
    connect(list_, &QTableWidget::itemSelectionChanged, this,
            &CDlgImageGallery::onSelectionChanged);
    left->addWidget(list_, 1);
    description_ = new QPlainTextEdit(imagesGroup_);
    description_->setObjectName(QLatin1String(galleryDialogIds::description));
    description_->setAccessibleName(tr("Description of the image"));
    description_->setFixedHeight(70);
    // Lets eventFilter() see the field lose the focus, which is one of the moments when its text
    // is taken into edit_.
    description_->installEventFilter(this);
    left->addWidget(description_);
    left->addWidget(new QLabel(tr(descriptionHint), imagesGroup_));
    row->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    const std::pair<const char*, const char*> commands[] = {
        {QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Up"), galleryDialogIds::up},
        {QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Down"), galleryDialogIds::down},
        {QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Add.."), galleryDialogIds::add},
        {QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Delete"), galleryDialogIds::deleteImage},
        {QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Delete All"), galleryDialogIds::deleteAll}};
    for (const auto& [text, id] : commands) {
        buttons->addWidget(button(text, id, imagesGroup_));
    }
    buttons->addStretch();
    row->addLayout(buttons);
    // The buttons were made in a loop without keeping pointers, so they are found again by object
    // name. This works only after the loop, and because imagesGroup_ is a child of the dialog.
    connect(findChild<QPushButton*>(galleryDialogIds::up), &QPushButton::clicked, this,
            [this] { moveRow(-1); });
    connect(findChild<QPushButton*>(galleryDialogIds::down), &QPushButton::clicked, this,
            [this] { moveRow(1); });
    connect(findChild<QPushButton*>(galleryDialogIds::add), &QPushButton::clicked, this,
            &CDlgImageGallery::addImages);
    connect(findChild<QPushButton*>(galleryDialogIds::deleteImage), &QPushButton::clicked, this,
            &CDlgImageGallery::deleteImage);
    connect(findChild<QPushButton*>(galleryDialogIds::deleteAll), &QPushButton::clicked, this,
            &CDlgImageGallery::deleteAllImages);
    return imagesGroup_;
}

QWidget* CDlgImageGallery::buildLinkTexts() {
    auto* box = new QGroupBox(tr("Link texts of the image window"), this);
    auto* row = new QHBoxLayout(box);
    previous_ = lineEdit(galleryDialogIds::previous,
                         QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Previous"), box);
    next_ =
        lineEdit(galleryDialogIds::next, QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Next"), box);
    close_ =
        lineEdit(galleryDialogIds::close, QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Close"), box);
    // Pairs each visible label with its field. The accessible names given above are separate texts
    // without the colon.
    const std::pair<const char*, QLineEdit*> edits[] = {
        {QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Previous:"), previous_},
        {QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Next:"), next_},
        {QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Close:"), close_}};
    for (const auto& [text, edit] : edits) {
        auto* label = new QLabel(QCoreApplication::translate("twk::CDlgImageGallery", text), box);
        label->setBuddy(edit);
        row->addWidget(label);
        row->addWidget(edit, 1);
    }
    return box;
}

QWidget* CDlgImageGallery::buildButtons() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    rename_ = button(QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Rename Gallery.."),
                     galleryDialogIds::renameGallery, bar);
    delete_ = button(QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Delete Gallery.."),
                     galleryDialogIds::deleteGallery, bar);
    ok_ = button(QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "OK"), galleryDialogIds::ok, bar);
    cancel_ =
        button(QT_TRANSLATE_NOOP("twk::CDlgImageGallery", "Cancel"), galleryDialogIds::cancel, bar);
    status_ = new QLabel(tr(generatingText), bar);
    status_->setObjectName(QLatin1String(galleryDialogIds::status));
    progress_ = new QProgressBar(bar);
    progress_->setObjectName(QLatin1String(galleryDialogIds::progress));
    progress_->setAccessibleName(tr("Progress"));
    progress_->setRange(0, progressEnd);
    // A progress bar takes no focus by default; with this policy startRun() can move the focus to
    // it when the buttons disappear.
    progress_->setFocusPolicy(Qt::StrongFocus);
    status_->hide();
    progress_->hide();
    row->addWidget(rename_);
    row->addWidget(delete_);
    row->addWidget(status_);
    row->addWidget(progress_, 1);
    row->addStretch();
    row->addWidget(ok_);
    row->addWidget(cancel_);
    connect(rename_, &QPushButton::clicked, this, &CDlgImageGallery::renameGallery);
    connect(delete_, &QPushButton::clicked, this, &CDlgImageGallery::deleteGallery);
    // OK does not close the dialog itself. It starts the run, and finishRun() closes the dialog
    // when the worker is done.
    connect(ok_, &QPushButton::clicked, this, [this] { startRun(RunKind::generate); });
    connect(cancel_, &QPushButton::clicked, this, &CDlgImageGallery::reject);
    return bar;
}

void CDlgImageGallery::fillFromDescription() {
    headline_->setText(toQt(edit_.headline));
    selectText(thumbsPerLine_, edit_.thumbsPerLine);
    selectText(placement_, edit_.placement);
    selectText(thumbSize_, edit_.maxThumbSize);
    selectText(imageSize_, edit_.maxImageSize);
    setColumnWidths();
    // The first image is selected when there is one, so its description is ready to edit at once.
    showRows(edit_.images.empty() ? std::nullopt : std::optional<std::size_t>(0));
    previous_->setText(toQt(edit_.previous));
    next_->setText(toQt(edit_.next));
    close_->setText(toQt(edit_.close));
}

void CDlgImageGallery::setColumnWidths() {
    // The frame width depends on the style, so the style has to be applied before it is read.
    ensurePolished();
    // Uses the minimum width, since the layout may not have given the list its size yet. With a
    // frame of 1 this is 460 - 2 = 458, split into 152 and 306.
    const int client = list_->minimumWidth() - 2 * list_->frameWidth();
    list_->setColumnWidth(0, client / 3);
    list_->setColumnWidth(1, client - list_->columnWidth(0));
}

// Rebuilds the list after edit_.images has changed. Callers commit the description field
// beforehand if its text is to be kept, because from here on current_ may point at a different
// image than the one the field shows.
void CDlgImageGallery::showRows(std::optional<std::size_t> select) {
    // Changing rows can emit selection signals. While the flag is set, onSelectionChanged() and
    // commitDescription() do nothing, so the old text in the field cannot land on the image that
    // now has that index.
    updating_ = true;
    list_->setRowCount(static_cast<int>(edit_.images.size()));
    for (std::size_t i = 0; i < edit_.images.size(); ++i) {
        const GalleryImage& image = edit_.images[i];
        list_->setItem(static_cast<int>(i), 0, new QTableWidgetItem(toQt(image.name)));
        list_->setItem(static_cast<int>(i), 1,
                       new QTableWidgetItem(descriptionForList(image.description)));
    }
    // An index past the end is treated like no selection, which also empties the description
    // field.
    if (select && *select < edit_.images.size()) {
        selectRow(*select);
    } else {
        list_->clearSelection();
        current_.reset();
        description_->clear();
    }
    updating_ = false;
    showCount();
}

// Makes the row current in the list, in current_ and in the description field together. The row
// must exist in edit_.images and in the list.
void CDlgImageGallery::selectRow(std::size_t row) {
    list_->selectRow(static_cast<int>(row));
    list_->scrollToItem(list_->item(static_cast<int>(row), 0));
    current_ = row;
    description_->setPlainText(descriptionForEdit(edit_.images[row].description));
}

void CDlgImageGallery::showCount() {
    imagesGroup_->setTitle(imagesCaption(edit_.images.size()));
}

std::optional<std::size_t> CDlgImageGallery::selectedRow() const {
    // A selected row yields one item for each of its cells; all have the same row number, so the
    // first will do.
    const QList<QTableWidgetItem*> items = list_->selectedItems();
    if (items.isEmpty()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(items.front()->row());
}

void CDlgImageGallery::onSelectionChanged() {
    if (updating_) {
        return;
    }
    // Has to come before selectRow(): current_ still names the row being left. Going from row 0 to
    // row 2, the field's text is saved to image 0, and only then does current_ become 2.
    commitDescription();
    // When the selection is empty, current_ and the field stay as they were, so further typing
    // still belongs to the last row shown.
    if (std::optional<std::size_t> row = selectedRow()) {
        selectRow(*row);
    }
}

// Takes the description field into the image at current_ and refreshes its cell in the list.
// Calling it again is harmless, since an unchanged text is left alone. Nothing happens while the
// list is rebuilt, without a current row, or when current_ is past the end.
void CDlgImageGallery::commitDescription() {
    if (updating_ || !current_ || *current_ >= edit_.images.size()) {
        return;
    }
    std::string text = descriptionFromEdit(description_->toPlainText());
    GalleryImage& image = edit_.images[*current_];
    if (image.description != text) {
        image.description = std::move(text);
        list_->item(static_cast<int>(*current_), 1)->setText(descriptionForList(image.description));
    }
}

void CDlgImageGallery::moveRow(int step) {
    commitDescription();
    std::optional<std::size_t> row = selectedRow();
    if (!row) {
        return;
    }
    // Computed as a signed number, so moving row 0 up gives -1 and is turned down; as std::size_t
    // it would wrap to a huge index.
    const long other = static_cast<long>(*row) + step;
    if (other < 0 || other >= static_cast<long>(edit_.images.size())) {
        return;
    }
    std::swap(edit_.images[*row], edit_.images[static_cast<std::size_t>(other)]);
    // The selection follows the moved image to its new row, so pressing the button again moves the
    // same image further.
    showRows(static_cast<std::size_t>(other));
}

void CDlgImageGallery::addImages() {
    commitDescription();
    FileDialogRequest request;
    request.title = std::string(addTitle);
    request.filter = std::string(addFilter);
    request.multiple = true;
    FileDialogAnswer answer = services_.prompter.fileDialog(request);
    if (!answer.accepted || answer.paths.empty()) {
        return;
    }
    // Remembered because the rows are rebuilt even if no image was added.
    std::optional<std::size_t> before = selectedRow();
    std::size_t last = appendGalleryImages(edit_.images, answer.paths, services_.prompter);
    // An index within the list selects that image; one past the end restores the earlier
    // selection, or none if there was none.
    showRows(last < edit_.images.size() ? std::optional<std::size_t>(last) : before);
}

void CDlgImageGallery::deleteImage() {
    commitDescription();
    std::optional<std::size_t> row = selectedRow();
    if (!row) {
        return;
    }
    // The question names the image, so the row has to be known before asking. Only edit_ changes
    // here, not the image's files.
    MessageRequest question{"Delete Image " + edit_.images[*row].name + "?",
                            std::string(galleryCaption), MessageIcon::question,
                            MessageButtons::yesNo};
    if (services_.prompter.message(question) != Answer::yes) {
        return;
    }
    edit_.images.erase(edit_.images.begin() + static_cast<long>(*row));
    if (edit_.images.empty()) {
        showRows(std::nullopt);
    } else {
        // The image that moved up into the gap is selected, or the new last one: after deleting
        // row 2 of 3, min(2, 1) selects row 1.
        showRows(std::min(*row, edit_.images.size() - 1));
    }
}

void CDlgImageGallery::deleteAllImages() {
    MessageRequest question{"Delete ALL Images?", std::string(galleryCaption),
                            MessageIcon::question, MessageButtons::yesNo};
    if (services_.prompter.message(question) != Answer::yes) {
        return;
    }
    // No description is committed first, since every image and its text goes.
    edit_.images.clear();
    showRows(std::nullopt);
}

// Records the new name and shows it in the title, but leaves storedName alone: that is the name
// the gallery still has on disk. A second rename therefore starts again from the stored name.
void CDlgImageGallery::renameGallery() {
    std::optional<std::string> name =
        askGalleryRename(edit_.storedName, siteFolder_, services_.textEntry, services_.prompter);
    if (name) {
        edit_.newName = *name;
        setWindowTitle(shownTitle(edit_.newName));
    }
}

void CDlgImageGallery::deleteGallery() {
    // The question is asked before the run starts, because a run cannot be cancelled from this
    // dialog.
    if (confirmGalleryDeletion(edit_, services_.prompter)) {
        startRun(RunKind::remove);
    }
}

void CDlgImageGallery::readControls() {
    // Includes the description still in the field, which may not have lost the focus since it was
    // typed.
    commitDescription();
    edit_.headline = fromQt(headline_->text());
    // Reads the entry's data, not its visible text, which may be translated.
    edit_.thumbsPerLine = fromQt(thumbsPerLine_->currentData().toString());
    edit_.placement = fromQt(placement_->currentData().toString());
    edit_.maxThumbSize = fromQt(thumbSize_->currentData().toString());
    edit_.maxImageSize = fromQt(imageSize_->currentData().toString());
    edit_.previous = fromQt(previous_->text());
    edit_.next = fromQt(next_->text());
    edit_.close = fromQt(close_->text());
}

// Starts the worker and returns at once; the outcome arrives later in finishRun(). The controls
// are read first, because edit_ must not be touched on this thread once the worker runs.
void CDlgImageGallery::startRun(RunKind kind) {
    if (busy_) {
        return;
    }
    readControls();
    // From here until finishRun(), a second start and reject() are both ignored, so the dialog is
    // not closed by cancelling while the worker uses its members.
    busy_ = true;
    runKind_ = kind;
    for (QPushButton* b : {rename_, delete_, ok_, cancel_}) {
        b->hide();
    }
    status_->setText(tr(kind == RunKind::remove ? deletingText : generatingText));
    status_->show();
    progress_->setValue(0);
    progress_->show();
    progress_->setFocus();
    setEnabled(false);
    // The run gets a container of its own to write settings into. finishRun() copies the wanted
    // values to the site settings on the dialog's thread, so the worker need not be given those.
    runSettings_ = std::make_unique<CCfgContainter>(std::string());
    // The worker owns edit_, the description and runSettings_ until it has posted its end; the
    // dialog is disabled meanwhile and touches none of them.
    GalleryRunServices run{services_.images, services_.prompter, *runSettings_,
                           [this, bar = progress_](int position) {
                               // The progress function is called on the worker, but widgets may be
                               // used only on the GUI thread. The call is therefore queued with
                               // the dialog as its context, and Qt drops it if the dialog is gone.
                               QMetaObject::invokeMethod(
                                   this,
                                   [bar, position] {
                                       // Tested when the queued call runs, not when it was posted.
                                       if (bar) {
                                           bar->setValue(position);
                                       }
                                   },
                                   Qt::QueuedConnection);
                           }};
    // run is captured by value because startRun() returns while the worker is still using it.
    worker_ = std::thread([this, kind, run] {
        if (kind == RunKind::remove) {
            // The qualifier is needed: inside the class the plain name means the member that asks
            // for confirmation, not the function that deletes.
            twk::deleteGallery(edit_, gallery_.description, siteFolder_, run);
        } else {
            generateGallery(edit_, gallery_.description, siteFolder_, run);
        }
        // Posted as the worker's last step. Queued calls arrive in the order they were posted, so
        // the progress positions are shown before the run is finished.
        QMetaObject::invokeMethod(this, &CDlgImageGallery::finishRun, Qt::QueuedConnection);
    });
}

void CDlgImageGallery::finishRun() {
    // The wait is short, since the worker posted this call as its last act. After the join, edit_
    // and the run's settings belong to the dialog's thread again.
    worker_.join();
    busy_ = false;
    // Only generating hands link texts on to the site settings. A key the run did not set gives a
    // null pointer and leaves the site's value as it is.
    if (runKind_ == RunKind::generate) {
        for (std::string_view key :
             {GalleryKeys::previous, GalleryKeys::next, GalleryKeys::close}) {
            if (const std::string* text = runSettings_->Get(GalleryKeys::gallery, key)) {
                services_.siteSettings.Set(GalleryKeys::gallery, key, *text);
            }
        }
    }
    // Released only now, after the worker has ended and the values have been copied; the worker
    // held a reference to it.
    runSettings_.reset();
    setEnabled(true);
    // Both kinds of run end as accepted. This does not pass through reject(), so the gallery file
    // is not discarded.
    done(QDialog::Accepted);
}

// Reached from the Cancel button and also when the window is closed, since QDialog turns closing
// into reject().
void CDlgImageGallery::reject() {
    if (busy_) {
        return;
    }
    // Opening a gallery that did not exist has already created its file, so cancelling has to take
    // that back before the dialog ends.
    discardNewGallery(gallery_);
    QDialog::reject();
}

void CDlgImageGallery::keyPressEvent(QKeyEvent* event) {
    // QDialog would press the default button on Enter and reject on Escape, so these keys are
    // offered to the helper first; only what it does not take goes on to QDialog.
    if (!swallowEnterAndEscape(event)) {
        QDialog::keyPressEvent(event);
    }
}

bool CDlgImageGallery::eventFilter(QObject* watched, QEvent* event) {
    if (watched == description_ && event->type() == QEvent::FocusOut) {
        commitDescription();
    }
    // The event is only observed. Passing it on lets the field handle its loss of focus as usual.
    return QDialog::eventFilter(watched, event);
}

} // namespace twk
