/*
 * Lets the user pick a framework and edit the header's images and info text, keeping the settings
 * store and the widgets in step. The constructor only builds widgets; the first onSetActive()
 * fills them from the store and puts in defaults, and refresh() reads them again later. Changes
 * are written to the store as soon as they are made. The framework list drives the preview and the
 * description, while the header rows are read-only and change only through their buttons.
 */
#include "designer/wizard/framework_page_qt.h"

#include "designer/settings/framework_resources.h"
#include "designer/shell/text_entry.h"
#include "designer/shell/text_qt.h"
#include "designer/wizard/framework_page_ids.h"
#include "designer/wizard/wizard_services.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace twk {
namespace {

constexpr std::string_view frameworkSection = "framework";
constexpr std::string_view headerSection = "headerimage";

namespace ids = frameworkPageIds;

// One table drives both the row on the page and changeImage(). The default sizes are strings
// because they go into the store as they are, whereas the maximum and GIF sizes are numbers used
// when an image is chosen.
constexpr HeaderImageField homeButtonImage = {
    .editId = ids::homeButtonImage,
    .buttonId = ids::changeHomeButtonImage,
    .label = QT_TRANSLATE_NOOP("twk::CMyPropertyPage1", "Ho&me Button Image"),
    .key = "logo",
    .widthKey = "logo_x",
    .heightKey = "logo_y",
    .defaultWidth = "100",
    .defaultHeight = "100",
    .maxWidth = 200,
    .maxHeight = 200,
    .gifWidth = 100,
    .gifHeight = 100};
constexpr HeaderImageField headerImage = {
    .editId = ids::headerImage,
    .buttonId = ids::changeHeaderImage,
    .label = QT_TRANSLATE_NOOP("twk::CMyPropertyPage1", "H&eader Image"),
    .key = "image",
    .widthKey = "image_x",
    .heightKey = "image_y",
    .defaultWidth = "400",
    .defaultHeight = "50",
    .maxWidth = 800,
    .maxHeight = 200,
    .gifWidth = 600,
    .gifHeight = 80};

namespace text {
constexpr const char* frameworks = QT_TRANSLATE_NOOP("twk::CMyPropertyPage1", "Frameworks");
constexpr const char* select = QT_TRANSLATE_NOOP("twk::CMyPropertyPage1", "&Select Framework:");
constexpr const char* preview = QT_TRANSLATE_NOOP("twk::CMyPropertyPage1", "Preview:");
constexpr const char* description = QT_TRANSLATE_NOOP("twk::CMyPropertyPage1", "Description");
constexpr const char* header = QT_TRANSLATE_NOOP("twk::CMyPropertyPage1", "Header");
constexpr const char* infoText =
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage1", "Home Button &Info Text");
constexpr const char* change = QT_TRANSLATE_NOOP("twk::CMyPropertyPage1", "Change...");
// Not marked for translation, unlike its neighbours: this is a value written to the settings, not
// a caption.
constexpr const char* defaultInfoText = "return to start page";
constexpr const char* renameCaption =
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage1", "TWK - Rename Home Button Info Text");
constexpr const char* renameLabel =
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage1", "New Home Button Info Text:");
} // namespace text

// The preview area, in lines of the page's font: 4 : 3 like the previews.
constexpr int previewLines = 9;

QString idName(const char* id) {
    return QString::fromLatin1(id);
}

// The value cut at its first blank.
std::string firstWord(const std::string& value) {
    // Without a blank, find() gives npos and substr() returns the whole value. "Blue Sky" gives
    // "Blue"; a value that starts with a blank gives an empty string.
    return value.substr(0, value.find(' '));
}

// Text with every backslash-n pair as a line break.
QString withLineBreaks(const std::string& value) {
    // The first literal is two characters, a backslash and an n, as the settings hold them; the
    // second is a real line break.
    return toQt(value).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

} // namespace

CMyPropertyPage1::CMyPropertyPage1(WizardServices& services, QWidget* parent)
    : CWizardPage(services, parent), imageTool_(imageToolOf(services)) {
    buildControls();
}

void CMyPropertyPage1::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildFrameworkGroup(), 1);
    layout->addWidget(buildHeaderGroup());
}

QWidget* CMyPropertyPage1::buildFrameworkGroup() {
    auto* group = new QGroupBox(tr(text::frameworks), this);
    frameworks_ = new QListWidget(group);
    frameworks_->setObjectName(idName(ids::frameworks));
    auto* selectLabel = new QLabel(tr(text::select), group);
    selectLabel->setBuddy(frameworks_);
    frameworks_->setAccessibleName(tr("Select Framework"));

    const int line = fontMetrics().height();
    preview_ = new QLabel(group);
    preview_->setObjectName(idName(ids::preview));
    preview_->setAccessibleName(tr("Framework preview"));
    // Multiplying before dividing keeps the integer result exact to the pixel: a line height of 16
    // gives 192 by 144.
    preview_->setFixedSize(previewLines * line * 4 / 3, previewLines * line);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::Box);
    auto* previewLabel = new QLabel(tr(text::preview), group);

    description_ = new QPlainTextEdit(group);
    description_->setObjectName(idName(ids::description));
    description_->setReadOnly(true);
    description_->setAccessibleName(tr(text::description));
    description_->setTabChangesFocus(true);

    auto* grid = new QGridLayout(group);
    grid->addWidget(selectLabel, 0, 0);
    grid->addWidget(frameworks_, 1, 0, 2, 1);
    grid->addWidget(previewLabel, 0, 1);
    grid->addWidget(preview_, 1, 1, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(description_, 2, 1);
    grid->setColumnStretch(0, 1);
    // Selection, not the current row: assistive tools select items without moving the current one.
    connect(frameworks_, &QListWidget::itemSelectionChanged, this, [this] { frameworkSelected(); });
    return group;
}

QWidget* CMyPropertyPage1::buildHeaderGroup() {
    auto* group = new QGroupBox(tr(text::header), this);
    auto* grid = new QGridLayout(group);
    // Returns the button so that the caller can connect it. The edit is not returned; edit() finds
    // it again by the object name set here.
    auto addRow = [&](int row, const char* editId, const char* buttonId, const char* label) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(idName(editId));
        edit->setReadOnly(true);
        auto* caption = new QLabel(tr(label), group);
        caption->setBuddy(edit);
        auto* button = new QPushButton(tr(text::change), group);
        button->setObjectName(idName(buttonId));
        // Keeps Enter from pressing a Change button when the page sits in a dialog.
        button->setAutoDefault(false);
        // The mnemonic sign has to go from the spoken name: "Ho&me Button Image" becomes "Change
        // Home Button Image".
        button->setAccessibleName(tr("Change %1").arg(caption->text().remove(u'&')));
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(button, row, 2);
        return button;
    };
    connect(addRow(0, homeButtonImage.editId, homeButtonImage.buttonId, homeButtonImage.label),
            &QPushButton::clicked, this, [this] { changeImage(homeButtonImage); });
    connect(addRow(1, ids::infoText, ids::changeInfoText, text::infoText), &QPushButton::clicked,
            this, [this] { changeInfoText(); });
    connect(addRow(2, headerImage.editId, headerImage.buttonId, headerImage.label),
            &QPushButton::clicked, this, [this] { changeImage(headerImage); });
    grid->setColumnStretch(1, 1);
    return group;
}

QLineEdit* CMyPropertyPage1::edit(const char* id) const {
    // Gives null for an id that no row was built with, and the callers use the result unchecked,
    // so pass only the edit ids from buildHeaderGroup().
    return findChild<QLineEdit*>(idName(id));
}

void CMyPropertyPage1::onSetActive() {
    // Coming back to the page keeps the list and the selection as they were; refresh() is the way
    // to reread the store.
    if (initialised_) {
        return;
    }
    CCfgContainter& store = services().settings();
    // Has to come before readDescription(), which passes on the store but no framework name: the
    // chosen name must already be under "frame".
    fillFrameworkList();
    readDescription();
    // Only the sizes and the info text get defaults. The image names may stay absent, and
    // showHeaderFields() then shows an empty field.
    for (const HeaderImageField* field : {&homeButtonImage, &headerImage}) {
        store.GetOrCreate(headerSection, field->widthKey, field->defaultWidth);
        store.GetOrCreate(headerSection, field->heightKey, field->defaultHeight);
    }
    store.GetOrCreate(headerSection, "logotext", text::defaultInfoText);
    showHeaderFields();
    initialised_ = true;
}

void CMyPropertyPage1::refresh() {
    fillFrameworkList();
    readDescription();
    showHeaderFields();
}

void CMyPropertyPage1::fillFrameworkList() {
    CCfgContainter& store = services().settings();
    // clear() and setCurrentRow() can emit itemSelectionChanged. The flag makes
    // frameworkSelected() ignore that, so a half-filled list never overwrites the stored
    // framework.
    filling_ = true;
    frameworks_->clear();
    std::vector<std::string> names = listFrameworks("");
    const std::string* frame = store.Get(frameworkSection, "frame");
    std::string wanted = frame ? firstWord(*frame) : std::string();
    int selected = -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        frameworks_->addItem(toQt(names[i]));
        // Only the first word of the stored value counts, as a prefix, and the first match wins:
        // "Blue old" selects "Blue Sky" if no earlier name starts with "Blue". A stored empty
        // value matches the first name.
        if (frame && selected < 0 && names[i].starts_with(wanted)) {
            selected = static_cast<int>(i);
        }
    }
    // No stored value or no match falls back to the first row. An empty list is handled separately
    // below, since row 0 does not exist then.
    selected = std::max(selected, 0);
    frameworks_->setCurrentRow(names.empty() ? -1 : selected);
    filling_ = false;
    // Writes back the full name from the list, so merely filling the page can change the stored
    // value. With no frameworks it becomes empty.
    store.Set(frameworkSection, "frame", names.empty() ? std::string() : names[selected]);
    // Called directly because the selection handler was held off during the fill.
    showPreview();
}

std::optional<std::string> CMyPropertyPage1::selectedFramework() const {
    QList<QListWidgetItem*> selected = frameworks_->selectedItems();
    return selected.isEmpty() ? std::nullopt
                              : std::optional<std::string>(fromQt(selected.front()->text()));
}

void CMyPropertyPage1::frameworkSelected() {
    std::optional<std::string> name = selectedFramework();
    // When the selection is cleared, the stored framework, preview and description stay as they
    // are.
    if (filling_ || !name) {
        return;
    }
    showPreview();
    // Stored before readDescription(), in the same order as when the list is filled.
    services().settings().Set(frameworkSection, "frame", *name);
    readDescription();
}

void CMyPropertyPage1::showPreview() {
    QPixmap bitmap;
    if (std::optional<std::string> name = selectedFramework()) {
        bitmap.load(toQt(frameworkPreviewPath("", *name)));
    }
    // With no selection or an image that fails to load, an empty pixmap removes the previous
    // preview. Otherwise the image is fitted inside the frame without distortion: 400 by 200 in an
    // area of 190 by 142 becomes 190 by 95.
    preview_->setPixmap(bitmap.isNull()
                            ? QPixmap()
                            : bitmap.scaled(preview_->contentsRect().size(), Qt::KeepAspectRatio,
                                            Qt::SmoothTransformation));
}

void CMyPropertyPage1::readDescription() {
    CCfgContainter& store = services().settings();
    // Runs before "desc" is fetched, so the text shown is the one in the store after this call.
    applyFrameworkDescription(store, "");
    const std::string* desc = store.Get(frameworkSection, "desc");
    description_->setPlainText(desc ? withLineBreaks(*desc) : QString());
}

void CMyPropertyPage1::showHeaderFields() {
    CCfgContainter& store = services().settings();
    auto show = [&](const char* id, const char* key) {
        const std::string* value = store.Get(headerSection, key);
        edit(id)->setText(value ? toQt(*value) : QString());
    };
    show(homeButtonImage.editId, homeButtonImage.key);
    show(ids::infoText, "logotext");
    show(headerImage.editId, headerImage.key);
}

void CMyPropertyPage1::changeImage(const HeaderImageField& field) {
    CCfgContainter& store = services().settings();
    const std::string* name = store.Get(headerSection, field.key);
    // The tool starts from the stored image name, or an empty one, and gets the size limits of
    // this field. No result leaves store and page untouched.
    std::optional<ImageToolResult> result = imageTool_(
        {userFileInput(name ? *name : std::string()), field.maxWidth, field.maxHeight}, this);
    if (!result) {
        return;
    }
    store.Set(headerSection, field.key, result->outputName);
    // For a GIF the field's fixed size is stored instead of the size in the result: a header image
    // gets 600 by 80. Another image reported as 640 by 120 is stored as "640" and "120".
    store.Set(headerSection, field.widthKey,
              std::to_string(result->gif ? field.gifWidth : result->width));
    store.Set(headerSection, field.heightKey,
              std::to_string(result->gif ? field.gifHeight : result->height));
    edit(field.editId)->setText(toQt(result->outputName));
}

void CMyPropertyPage1::changeInfoText() {
    CCfgContainter& store = services().settings();
    std::optional<std::string> entered = services().textEntry().enterText(
        {fromQt(tr(text::renameCaption)), fromQt(tr(text::renameLabel)),
         store.GetOrCreate(headerSection, "logotext", text::defaultInfoText)});
    // Only a missing result means no change; an empty text that was entered is stored and shown
    // like any other.
    if (!entered) {
        return;
    }
    store.Set(headerSection, "logotext", *entered);
    edit(ids::infoText)->setText(toQt(*entered));
}

} // namespace twk
