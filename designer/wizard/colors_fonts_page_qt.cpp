/*
 * Builds the wizard page on which the user picks colours, fonts and a background image, and keeps
 * the settings store and the on-screen samples in step. One table, sampleRows, drives the layout,
 * the list of colour buttons and the choice of samples to recolour. The constructor makes the
 * widgets without reading any colours; the first activation or a refresh fills them from the
 * store. A click goes through the prompter or the image tool, and an accepted answer is written to
 * the store. Widgets are found again by object name, so the ids tie table and controls together.
 */
#include "designer/wizard/colors_fonts_page_qt.h"

#include "designer/editor/display_formats.h"
#include "designer/shell/text_qt.h"
#include "designer/wizard/colors_fonts_page_ids.h"
#include "designer/wizard/templates.h"
#include "designer/wizard/wizard_services.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace twk {
namespace {

constexpr std::string_view colourSection = "color";
constexpr std::string_view fontSection = "font";
// Shown when a stored colour is absent or cannot be parsed: black for text, white for backgrounds.
constexpr Rgb black = 0x000000;
constexpr Rgb white = 0xffffff;

namespace ids = colorsFontsPageIds;

// One colour sample and the buttons that colour it.
struct SampleRow {
    const char* sampleId;
    const char* group;
    const char* item;
    const char* textButton;
    const char* textKey;
    const char* backgroundButton;
    const char* backgroundKey;
};

// The macro just marks the literal for translation and leaves it unchanged; tr() looks it up
// later. The context given here must therefore match the class whose tr() is used.
constexpr const char* headerGroup = QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Header");
constexpr const char* firstGroup = QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "First Menu Group");
constexpr const char* secondGroup = QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Second Menu Group");
constexpr const char* thirdGroup = QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Third Menu Group");
constexpr const char* textGroup = QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Text");

// The order matters because the groups address rows by index: 0 is the header, 1 to 3, 4 to 6 and
// 7 to 9 are the three menu groups, and 10 to 13 are the text samples. The four text rows name the
// same background button and key.
constexpr SampleRow sampleRows[] = {
    {ids::headerSample, headerGroup, QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "General"),
     ids::headerText, "hfg", ids::headerBackground, "hbg"},
    {ids::menu1Sample, firstGroup, QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "General"),
     ids::menu1Text, "m1nfg", ids::menu1Background, "m1nbg"},
    {ids::menu1ActiveSample, firstGroup, QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Active Items"),
     ids::menu1ActiveText, "m1afg", ids::menu1ActiveBackground, "m1abg"},
    {ids::menu1SelectedSample, firstGroup,
     QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Selected Items"), ids::menu1SelectedText, "m1sfg",
     ids::menu1SelectedBackground, "m1sbg"},
    {ids::menu2Sample, secondGroup, QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "General"),
     ids::menu2Text, "m2nfg", ids::menu2Background, "m2nbg"},
    {ids::menu2ActiveSample, secondGroup,
     QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Active Items"), ids::menu2ActiveText, "m2afg",
     ids::menu2ActiveBackground, "m2abg"},
    {ids::menu2SelectedSample, secondGroup,
     QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Selected Items"), ids::menu2SelectedText, "m2sfg",
     ids::menu2SelectedBackground, "m2sbg"},
    {ids::menu3Sample, thirdGroup, QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "General"),
     ids::menu3Text, "m3nfg", ids::menu3Background, "m3nbg"},
    {ids::menu3ActiveSample, thirdGroup, QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Active Items"),
     ids::menu3ActiveText, "m3afg", ids::menu3ActiveBackground, "m3abg"},
    {ids::menu3SelectedSample, thirdGroup,
     QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Selected Items"), ids::menu3SelectedText, "m3sfg",
     ids::menu3SelectedBackground, "m3sbg"},
    {ids::headline1Sample, textGroup, QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Headlines 1"),
     ids::headline1Text, "tfgh1", ids::textBackground, "tbg"},
    {ids::headline2Sample, textGroup, QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Headlines 2"),
     ids::headline2Text, "tfgh2", ids::textBackground, "tbg"},
    {ids::paragraphSample, textGroup, QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Paragraphs"),
     ids::paragraphText, "tfgp", ids::textBackground, "tbg"},
    {ids::linkSample, textGroup, QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Links"), ids::linkText,
     "tfga", ids::textBackground, "tbg"},
};
// Index in sampleRows of the "Headlines 1" row. It has to move along when rows are added or
// removed above the text rows.
constexpr int firstTextRow = 10;

// Compares the characters; == on two const char pointers would compare addresses.
bool sameId(const char* one, const char* other) {
    return std::string_view(one) == other;
}

namespace text {
constexpr const char* sample = QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Sample");
constexpr const char* textColour = QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Text...");
constexpr const char* background = QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Background...");
// The & marks the next character as the keyboard mnemonic, here K.
constexpr const char* textBackground = QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Bac&kground...");
constexpr const char* useImage =
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "use background &image");
constexpr const char* chooseImage = "...";
constexpr const char* fonts = QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Fonts");
constexpr const char* font = QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Font...");
constexpr const char* loadTemplate = QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "&Load Template..");
constexpr const char* saveTemplate = QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "&Save Template..");
// These three are the defaults handed to GetOrCreate for the image name, the font face and the
// font size. They are stored data, not captions, so they are not marked for translation.
constexpr const char* defaultImage = "defaultbg.jpg";
constexpr const char* defaultFace = "Arial";
constexpr const char* defaultSize = "12";
} // namespace text

QString idName(const char* id) {
    return QString::fromLatin1(id);
}

// fromRgb ignores the alpha bits and gives an opaque colour, so a plain 0xRRGGBB value with a zero
// top byte does not come out transparent.
QColor qtColour(Rgb colour) {
    return QColor::fromRgb(static_cast<QRgb>(colour));
}

} // namespace

// A colour button: the choice of text or background, the key it edits.
struct CMyPropertyPage2::ColourButton {
    const char* id;
    bool foreground;
    const char* key;
};

// A font button and the three keys of the "font" section that one choice writes. The face and size
// keys are also read to preset the dialog.
struct CMyPropertyPage2::FontButton {
    const char* id;
    const char* label;
    const char* faceKey;
    const char* sizeKey;
    const char* familyKey;
};

namespace {

// Flattens sampleRows into one entry per button: 14 text buttons, 10 backgrounds of the header and
// menu rows and the shared text background, 25 in all. The list is built anew on each call, so
// callers that keep an entry must copy it.
std::vector<CMyPropertyPage2::ColourButton> colourButtons() {
    std::vector<CMyPropertyPage2::ColourButton> buttons;
    for (const SampleRow& row : sampleRows) {
        buttons.push_back({row.textButton, true, row.textKey});
        // The shared text background is bound once, with the first text sample.
        if (!sameId(row.backgroundButton, ids::textBackground) ||
            sameId(row.sampleId, ids::headline1Sample)) {
            // Four entries for the shared button would connect four handlers to it, and a single
            // click would ask for a colour four times.
            buttons.push_back({row.backgroundButton, false, row.backgroundKey});
        }
    }
    return buttons;
}

// Has static storage, which the click handlers in buildFontsGroup rely on when they keep
// references to its elements.
constexpr CMyPropertyPage2::FontButton fontButtons[] = {
    {ids::headline1Font, QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Headlines &1"), "h1name",
     "h1size", "h1fam"},
    {ids::headline2Font, QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "Headlines &2"), "h2name",
     "h2size", "h2fam"},
    {ids::paragraphFont, QT_TRANSLATE_NOOP("twk::CMyPropertyPage2", "&Paragraphs"), "tpname",
     "tpsize", "tpfam"},
};

} // namespace

Rgb colourValue(const std::string* value, Rgb fallback) {
    // A null pointer (no such key) and text that parseColour rejects both end as nullopt, so the
    // caller sees the fallback in either case.
    std::optional<Rgb> colour = value ? parseColour(*value) : std::nullopt;
    return colour.value_or(fallback);
}

std::string colourText(Rgb colour) {
    // Six digits and the terminating null need seven bytes.
    char digits[8];
    // Each channel is shifted down, masked to one byte and padded to two digits: 0x0a0b0c gives
    // 0a, 0b and 0c, stored as "0a0b0c". The masks drop bits above the red channel, so the length
    // stays at six.
    std::snprintf(digits, sizeof digits, "%02x%02x%02x", (colour >> 16) & 0xff,
                  (colour >> 8) & 0xff, colour & 0xff);
    return digits;
}

std::string fontFamilyDigit(const FontChoice& font) {
    // Pitch is tested before family, so a fixed pitch font of the modern family yields "2" and not
    // "1".
    if (font.fixedPitch) {
        return "2";
    }
    switch (font.family) {
    case FontFamily::roman:
    case FontFamily::modern:
    case FontFamily::script:
    case FontFamily::decorative:
        return "1";
    case FontFamily::swiss:
    case FontFamily::unknown:
        break;
    }
    return "0";
}

CColourSample::CColourSample(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    // The sample takes spare width but keeps the height that sizeHint() gives.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CColourSample::setTextColour(Rgb colour) {
    text_ = colour;
    // update() only queues a repaint, so setting both colours in a row normally costs one paint.
    update();
}

void CColourSample::setBackgroundColour(Rgb colour) {
    background_ = colour;
    update();
}

QSize CColourSample::sizeHint() const {
    QFontMetrics metrics = fontMetrics();
    // Twice the width of the translated word, and one text line plus two descents of padding and
    // the frame on both sides. With a height of 16, a descent of 3 and a frame of 1 that is 16 + 6
    // + 2 = 24.
    return {metrics.horizontalAdvance(
                QCoreApplication::translate("twk::CMyPropertyPage2", text::sample)) *
                2,
            metrics.height() + 2 * metrics.descent() + 2 * frameWidth()};
}

void CColourSample::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before QFrame::paintEvent() opens its own, since a
        // widget can have only one active painter at a time. contentsRect() leaves out the frame,
        // so the fill does not run over its area.
        QPainter painter(this);
        painter.fillRect(contentsRect(), qtColour(background_));
        painter.setPen(qtColour(text_));
        painter.drawText(contentsRect(), Qt::AlignCenter,
                         QCoreApplication::translate("twk::CMyPropertyPage2", text::sample));
    }
    QFrame::paintEvent(event);
}

// The image tool comes from the services at first; setImageTool() can replace it at any time
// before the button is clicked, as it is called through the member.
CMyPropertyPage2::CMyPropertyPage2(WizardServices& services, QWidget* parent)
    : CWizardPage(services, parent), imageTool_(imageToolOf(services)) {
    buildControls();
}

QPushButton* CMyPropertyPage2::makeButton(const char* id, const QString& text,
                                          const QString& accessibleName) {
    auto* button = new QPushButton(text, this);
    // The object name is what findChild() later uses to reach the button.
    button->setObjectName(idName(id));
    // Inside a dialog a push button is auto-default unless told otherwise, and Enter could then
    // press whichever of these has the focus.
    button->setAutoDefault(false);
    // Many buttons share a caption such as "Text...", so the accessible name is what tells them
    // apart.
    button->setAccessibleName(accessibleName);
    return button;
}

// row is the line within the group's grid, while sampleRow is the index into sampleRows.
void CMyPropertyPage2::addSampleRow(QGridLayout* grid, int row, int sampleRow) {
    const SampleRow& entry = sampleRows[sampleRow];
    // Gives, for example, "First Menu Group, Active Items", the stem of the accessible names of
    // the sample and its buttons.
    QString name = tr(entry.group) + QStringLiteral(", ") + tr(entry.item);
    auto* sample = new CColourSample(this);
    sample->setObjectName(idName(entry.sampleId));
    sample->setAccessibleName(tr("%1 sample").arg(name));
    grid->addWidget(new QLabel(tr(entry.item), this), row, 0);
    grid->addWidget(sample, row, 1);
    QPushButton* textButton =
        makeButton(entry.textButton, tr(text::textColour), tr("%1 text colour").arg(name));
    // The button is created for every row, shown or not, because buildControls() looks up and
    // connects each entry of colourButtons().
    grid->addWidget(textButton, row, 2);
    // The header's text colour button exists but is not shown.
    textButton->setVisible(!sameId(entry.textButton, ids::headerText));
    // Text rows get no background button of their own; buildTextGroup() adds the shared one.
    if (!sameId(entry.backgroundButton, ids::textBackground)) {
        grid->addWidget(makeButton(entry.backgroundButton, tr(text::background),
                                   tr("%1 background colour").arg(name)),
                        row, 3);
    }
}

// title must be one of the marked group strings, and firstRow the index in sampleRows at which
// that group starts.
QWidget* CMyPropertyPage2::buildMenuGroup(const char* title, int firstRow) {
    auto* group = new QGroupBox(tr(title), this);
    auto* grid = new QGridLayout(group);
    // Index 0 is the header, which has a single row; the menu groups have three: general, active
    // and selected.
    int rows = firstRow == 0 ? 1 : 3;
    for (int i = 0; i < rows; ++i) {
        addSampleRow(grid, i, firstRow + i);
    }
    grid->setColumnStretch(1, 1);
    return group;
}

QWidget* CMyPropertyPage2::buildTextGroup() {
    auto* group = new QGroupBox(tr(textGroup), this);
    auto* grid = new QGridLayout(group);
    for (int i = 0; i < 4; ++i) {
        addSampleRow(grid, i, firstTextRow + i);
    }
    grid->addWidget(
        makeButton(ids::textBackground, tr(text::textBackground), tr("Text background colour")), 4,
        2);
    grid->setColumnStretch(1, 1);
    return group;
}

QWidget* CMyPropertyPage2::buildBackgroundGroup() {
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    useImage_ = new QCheckBox(tr(text::useImage), box);
    useImage_->setObjectName(idName(ids::useBackgroundImage));
    imageName_ = new QLineEdit(box);
    imageName_->setObjectName(idName(ids::backgroundImage));
    // The name changes through the image tool or a refresh, not by typing, so the field needs no
    // handler that saves edits.
    imageName_->setReadOnly(true);
    imageName_->setAccessibleName(tr("Background image"));
    imageName_->setMinimumWidth(imageName_->fontMetrics().averageCharWidth() * 16);
    imageButton_ = makeButton(ids::chooseBackgroundImage, QString::fromLatin1(text::chooseImage),
                              tr("Choose background image"));
    // Limits the button to the width of four dots plus one line height, as its caption is just
    // three dots.
    imageButton_->setMaximumWidth(
        imageButton_->fontMetrics().horizontalAdvance(QStringLiteral("....")) +
        imageButton_->fontMetrics().height());
    layout->addWidget(useImage_);
    layout->addWidget(imageName_, 1);
    layout->addWidget(imageButton_);
    // toggled also reports changes made without a mouse click. It fires on setChecked() too, which
    // is why showBackground() blocks it.
    connect(useImage_, &QCheckBox::toggled, this, [this](bool on) { useBackgroundImage(on); });
    connect(imageButton_, &QPushButton::clicked, this, [this] { chooseBackgroundImage(); });
    return box;
}

QWidget* CMyPropertyPage2::buildFontsGroup() {
    auto* group = new QGroupBox(tr(text::fonts), this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    for (const FontButton& font : fontButtons) {
        QString label = tr(font.label);
        // remove() edits label in place, turning "Headlines &1" into "Headlines 1" for the
        // accessible name. The caption below therefore calls tr() again to get its mnemonic back.
        QPushButton* button =
            makeButton(font.id, tr(text::font), tr("%1 font").arg(label.remove(u'&')));
        auto* caption = new QLabel(tr(font.label), group);
        // The button's own text has no mnemonic; as buddy it answers to the one in the caption.
        caption->setBuddy(button);
        grid->addWidget(caption, row, 0);
        grid->addWidget(button, row, 1);
        // Capturing by reference works because font refers to an element of the static fontButtons
        // array, which outlives the page.
        connect(button, &QPushButton::clicked, this, [this, &font] { chooseFont(font); });
        ++row;
    }
    grid->setColumnStretch(0, 1);
    return group;
}

QWidget* CMyPropertyPage2::buildTemplateButtons() {
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton* load = makeButton(ids::loadTemplate, tr(text::loadTemplate), tr("Load Template"));
    QPushButton* save = makeButton(ids::saveTemplate, tr(text::saveTemplate), tr("Save Template"));
    layout->addWidget(load);
    layout->addWidget(save);
    layout->addStretch(1);
    connect(load, &QPushButton::clicked, this, [this] { loadTemplate(); });
    connect(save, &QPushButton::clicked, this, [this] { saveTemplate(); });
    return box;
}

void CMyPropertyPage2::buildControls() {
    auto* left = new QVBoxLayout;
    // The numbers passed here are the group start positions in sampleRows: 0, 1, 4 and 7.
    left->addWidget(buildMenuGroup(headerGroup, 0));
    left->addWidget(buildMenuGroup(firstGroup, 1));
    left->addWidget(buildMenuGroup(secondGroup, 4));
    left->addWidget(buildMenuGroup(thirdGroup, 7));
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(buildTextGroup());
    right->addWidget(buildBackgroundGroup());
    right->addWidget(buildFontsGroup());
    right->addStretch(1);
    right->addWidget(buildTemplateButtons());
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    // Runs after all groups are built, since findChild() returns null for a button that does not
    // exist yet.
    for (const ColourButton& button : colourButtons()) {
        QPushButton* widget = findChild<QPushButton*>(idName(button.id));
        // button is copied into the handler because the vector it comes from is gone once the loop
        // ends.
        connect(widget, &QPushButton::clicked, this, [this, button] { chooseColour(button); });
    }
}

// Returns null when no sample has that name.
CColourSample* CMyPropertyPage2::sample(const char* id) const {
    return findChild<CColourSample*>(idName(id));
}

// Matches rows on the button id: a header or menu button yields one sample, the shared text
// background all four text samples. Entries from colourButtons() come from a row themselves, so
// the result is not empty for them.
std::vector<CColourSample*> CMyPropertyPage2::samplesOf(const ColourButton& button) const {
    std::vector<CColourSample*> samples;
    for (const SampleRow& row : sampleRows) {
        if (sameId(button.foreground ? row.textButton : row.backgroundButton, button.id)) {
            samples.push_back(sample(row.sampleId));
        }
    }
    return samples;
}

void CMyPropertyPage2::onSetActive() {
    // Only the first activation reads the store. Going back to the page keeps what it shows, and
    // later outside changes arrive through refresh().
    if (initialised_) {
        return;
    }
    refresh();
    initialised_ = true;
}

void CMyPropertyPage2::refresh() {
    bindColours();
    showBackground();
}

// Only reads the store: a malformed value is displayed as the fallback but stays stored until the
// user picks a new colour.
void CMyPropertyPage2::bindColours() {
    const CCfgContainter& store = services().settings();
    for (const ColourButton& button : colourButtons()) {
        Rgb colour =
            colourValue(store.Get(colourSection, button.key), button.foreground ? black : white);
        for (CColourSample* target : samplesOf(button)) {
            button.foreground ? target->setTextColour(colour) : target->setBackgroundColour(colour);
        }
    }
}

void CMyPropertyPage2::showBackground() {
    CCfgContainter& store = services().settings();
    // Only the first character counts, so "1" switches the image on while "0" or an empty value
    // leaves it off.
    bool use = store.GetOrCreate(colourSection, "tbghasimage", "0").starts_with('1');
    {
        // Without the blocker setChecked() could emit toggled, and useBackgroundImage() would
        // write the setting during a mere refresh.
        const QSignalBlocker quiet(useImage_);
        useImage_->setChecked(use);
    }
    // With the signal blocked, the handler that normally enables these two does not run, so it is
    // done here.
    imageName_->setEnabled(use);
    imageButton_->setEnabled(use);
    imageName_->setText(toQt(store.GetOrCreate(colourSection, "tbgimage", text::defaultImage)));
}

void CMyPropertyPage2::chooseColour(const ColourButton& button) {
    CCfgContainter& store = services().settings();
    std::vector<CColourSample*> targets = samplesOf(button);
    // The dialog starts from the colour on display, fallback included. The first target can stand
    // for all, because samples sharing a button are always recoloured together.
    Rgb current =
        button.foreground ? targets.front()->textColour() : targets.front()->backgroundColour();
    ColourAnswer answer = services().prompter().chooseColour({current, store.customColours()});
    // Done before the accepted test, so custom colours edited in the dialog are kept even when it
    // is cancelled.
    store.customColours() = answer.customColours;
    if (!answer.accepted) {
        return;
    }
    for (CColourSample* target : targets) {
        button.foreground ? target->setTextColour(answer.colour)
                          : target->setBackgroundColour(answer.colour);
    }
    store.Set(colourSection, button.key, colourText(answer.colour));
}

void CMyPropertyPage2::useBackgroundImage(bool use) {
    // Only the switch is written; the image name stays stored while the image is off and is there
    // again when it is turned on.
    services().settings().Set(colourSection, "tbghasimage", use ? "1" : "0");
    imageName_->setEnabled(use);
    imageButton_->setEnabled(use);
}

void CMyPropertyPage2::chooseBackgroundImage() {
    CCfgContainter& store = services().settings();
    const std::string* name = store.Get(colourSection, "tbgimage");
    // A missing name is passed on as an empty string. The tool hands back nothing when there is no
    // new image, and then the store and the field keep the old name.
    std::optional<ImageToolResult> result =
        imageTool_({userFileInput(name ? *name : std::string())}, this);
    if (!result) {
        return;
    }
    store.Set(colourSection, "tbgimage", result->outputName);
    imageName_->setText(toQt(result->outputName));
}

void CMyPropertyPage2::chooseFont(const FontButton& button) {
    CCfgContainter& store = services().settings();
    FontChoice initial;
    initial.face = store.GetOrCreate(fontSection, button.faceKey, text::defaultFace);
    // atoi gives 12 for "12" and 0 for text that does not begin with a number.
    initial.pointSize =
        std::atoi(store.GetOrCreate(fontSection, button.sizeKey, text::defaultSize).c_str());
    FontAnswer answer = services().prompter().chooseFont(initial);
    if (!answer.accepted) {
        return;
    }
    // The three keys are written together, so that the family digit always describes the face
    // stored beside it.
    store.Set(fontSection, button.faceKey, answer.font.face);
    store.Set(fontSection, button.sizeKey, std::to_string(answer.font.pointSize));
    store.Set(fontSection, button.familyKey, fontFamilyDigit(answer.font));
}

void CMyPropertyPage2::loadTemplate() {
    // The running check comes first and short-circuits, so no template is asked for or loaded
    // during generation. The twk:: prefix is needed because the plain name would find this member
    // function.
    if (!services().generationRunning() &&
        twk::loadTemplate(services().settings(), services().prompter())) {
        // A template replaces settings that other pages show too, so the services refresh the
        // pages instead of this one refreshing itself.
        services().refreshPages();
    }
}

void CMyPropertyPage2::saveTemplate() {
    // As in loadTemplate(), twk:: selects the free function over the member of the same name.
    twk::saveTemplate(services().settings(), services().prompter());
}

} // namespace twk
