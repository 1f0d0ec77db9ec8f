/*
 * Offers a scalable font face and a point size, and shows a sample line in the current pick. The
 * constructor builds the widgets, fills them from the initial choice and draws the first sample;
 * later changes of face or size redraw it through signals. The widgets hold the dialog's state, so
 * choice() reads them at the time of the call. Family and pitch are not asked for but derived from
 * the face by classifyFont, which needs no dialog.
 */
#include "designer/shell/font_dialog_qt.h"

#include "designer/shell/dialog_keys_qt.h"
#include "designer/shell/text_qt.h"

#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace twk {
namespace {

// A matching row ends the search, so it overrides the name rules in classifyFont: "Comic Sans MS"
// is script here, although "Sans" in a name otherwise gives swiss.
struct KnownFace {
    const char* face;
    FontFamily family;
    bool fixedPitch;
};

// Faces whose family the font files do not tell us.
constexpr KnownFace knownFaces[] = {
    {"Courier New", FontFamily::modern, true},
    {"Courier", FontFamily::modern, true},
    {"Lucida Console", FontFamily::modern, true},
    {"Consolas", FontFamily::modern, true},
    {"Times New Roman", FontFamily::roman, false},
    {"Times", FontFamily::roman, false},
    {"Georgia", FontFamily::roman, false},
    {"Garamond", FontFamily::roman, false},
    {"Book Antiqua", FontFamily::roman, false},
    {"Palatino Linotype", FontFamily::roman, false},
    {"Arial", FontFamily::swiss, false},
    {"Helvetica", FontFamily::swiss, false},
    {"Verdana", FontFamily::swiss, false},
    {"Tahoma", FontFamily::swiss, false},
    {"Trebuchet MS", FontFamily::swiss, false},
    {"Comic Sans MS", FontFamily::script, false},
    {"Brush Script MT", FontFamily::script, false},
    {"Impact", FontFamily::decorative, false},
};

// In points. The spin box clamps to these bounds: an initial size of 120 is shown, and returned,
// as 96.
constexpr int smallestSize = 4;
constexpr int largestSize = 96;

namespace text {
// The macro marks the text for translation but leaves it as it is; tr() translates it in the
// constructor. The context must stay equal to the qualified class name, or tr() finds no
// translation.
constexpr const char* caption = QT_TRANSLATE_NOOP("twk::CMyFontDialog", "Font");
constexpr const char* face = QT_TRANSLATE_NOOP("twk::CMyFontDialog", "&Font:");
constexpr const char* size = QT_TRANSLATE_NOOP("twk::CMyFontDialog", "&Size:");
constexpr const char* sample = "AaBbYyZz";
} // namespace text

} // namespace

FontTraits classifyFont(const QString& face) {
    for (const KnownFace& known : knownFaces) {
        if (face.compare(QLatin1String(known.face), Qt::CaseInsensitive) == 0) {
            return {known.family, known.fixedPitch};
        }
    }
    // Must come before the test for "Sans": "DejaVu Sans Mono" holds both words and is modern.
    // Unlike the table, these name tests heed case.
    if (QFontDatabase::isFixedPitch(face) || face.contains(QLatin1String("Mono")) ||
        face.contains(QLatin1String("Courier"))) {
        return {FontFamily::modern, true};
    }
    if (face.contains(QLatin1String("Sans"))) {
        return {FontFamily::swiss, false};
    }
    // "Sans" was tested first, so a name such as "MS Sans Serif" does not reach this as roman.
    if (face.contains(QLatin1String("Serif"))) {
        return {FontFamily::roman, false};
    }
    return {};
}

CMyFontDialog::CMyFontDialog(const FontChoice& initial, QWidget* parent)
    : QDialog(parent), face_(new QFontComboBox(this)), size_(new QSpinBox(this)),
      sample_(new QLabel(QString::fromLatin1(text::sample), this)) {
    setWindowTitle(tr(text::caption));
    face_->setObjectName(QStringLiteral("fontFace"));
    face_->setFontFilters(QFontComboBox::ScalableFonts);
    face_->setEditable(false);
    face_->setCurrentFont(QFont(toQt(initial.face)));
    size_->setObjectName(QStringLiteral("fontSize"));
    size_->setRange(smallestSize, largestSize);
    size_->setSuffix(tr(" pt"));
    size_->setValue(initial.pointSize);
    sample_->setObjectName(QStringLiteral("fontSample"));
    sample_->setAccessibleName(tr("Sample"));
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setFrameShape(QFrame::StyledPanel);
    // Four lines of the label's initial font, measured before showSample() replaces that font.
    sample_->setMinimumHeight(sample_->fontMetrics().height() * 4);

    // Made without a parent; addLayout() below hands it to the dialog's main layout.
    auto* form = new QFormLayout;
    form->addRow(tr(text::face), face_);
    form->addRow(tr(text::size), size_);
    // Enter chooses the font, Escape cancels.
    QDialogButtonBox* buttons = okCancelButtons(*this);
    // Connected after the initial values are set, so filling the widgets draws nothing; the call
    // at the end of the constructor draws the first sample.
    connect(face_, &QFontComboBox::currentFontChanged, this, [this] { showSample(); });
    connect(size_, &QSpinBox::valueChanged, this, [this] { showSample(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(sample_);
    layout->addWidget(buttons);
    showSample();
}

// Family and pitch are worked out anew from the face in the combo box; those passed in with the
// initial choice are not carried over.
FontChoice CMyFontDialog::choice() const {
    QString face = face_->currentFont().family();
    FontTraits traits = classifyFont(face);
    return {fromQt(face), size_->value(), traits.family, traits.fixedPitch};
}

void CMyFontDialog::showSample() {
    QFont font = face_->currentFont();
    font.setPointSize(size_->value());
    sample_->setFont(font);
}

} // namespace twk
