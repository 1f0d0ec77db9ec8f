#include "designer/imagetool/image_dialog_qt.h"

#include "designer/imagetool/up_down_qt.h"
#include "designer/shell/qt_text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <filesystem>

namespace twk {
namespace {

template <class W> W* named(W* widget, const char* id) {
    widget->setObjectName(QString::fromLatin1(id));
    return widget;
}

QPushButton* button(const QString& text, const char* id) {
    auto* made = named(new QPushButton(text), id);
    made->setAutoDefault(false);
    return made;
}

QLineEdit* readOnlyField(const QString& accessibleName, const char* id) {
    auto* field = named(new QLineEdit, id);
    field->setReadOnly(true);
    field->setAccessibleName(accessibleName);
    return field;
}

QLineEdit* sizeField(const QString& accessibleName, const char* id) {
    auto* field = named(new QLineEdit, id);
    field->setAccessibleName(accessibleName);
    // Four digits and a little room.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    return field;
}

void setChecked(QAbstractButton* box, bool on) {
    QSignalBlocker quiet(box);
    box->setChecked(on);
}

void setText(QLineEdit* field, const std::string& text) {
    QString shown = toQt(text);
    if (field->text() != shown) {
        field->setText(shown);
    }
}

} // namespace

CImgDialog::CImgDialog(ImageTool& tool, QWidget* parent) : QDialog(parent), tool_(tool) {
    setObjectName(QStringLiteral("id137"));
    setWindowTitle(toQt(imageToolCaption));
    buildControls();
    connectControls();
    tool_.onBusy([](bool busy) {
        if (busy) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QApplication::restoreOverrideCursor();
        }
    });
    refresh();
    select_->setFocus();
}

void CImgDialog::buildControls() {
    input_ = readOnlyField(tr("Input"), "id1159");
    input_->setMinimumWidth(input_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48);
    select_ = button(tr("Select.."), "id1154");
    sizeLine_ = named(new QLabel, "id1158");
    sizeLine_->setAccessibleName(tr("Image size"));
    convert_ = named(new QCheckBox(tr("Convert/Resize Image")), "id1148");
    output_ = readOnlyField(tr("Output"), "id1166");
    rename_ = button(tr("Rename.."), "id1175");
    ok_ = button(tr("OK"), "id1");
    ok_->setDefault(true);
    cancel_ = button(tr("Cancel"), "id2");

    auto* inputLabel = new QLabel(tr("Input:"));
    inputLabel->setBuddy(input_);
    outputLabel_ = new QLabel(tr("Output:"));
    outputLabel_->setBuddy(output_);

    auto* files = new QGridLayout;
    files->addWidget(inputLabel, 0, 0);
    files->addWidget(input_, 0, 1);
    files->addWidget(select_, 0, 2);
    files->addWidget(sizeLine_, 1, 1, 1, 2);

    auto* outputRow = new QHBoxLayout;
    outputRow->addWidget(outputLabel_);
    outputRow->addWidget(output_, 1);
    outputRow->addWidget(rename_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* page = new QVBoxLayout(this);
    page->addLayout(files);
    page->addWidget(convert_);
    page->addLayout(buildSizeArea());
    page->addLayout(outputRow);
    page->addSpacing(6);
    page->addLayout(buttons);
    page->setSizeConstraint(QLayout::SetFixedSize);
}

QLayout* CImgDialog::buildSizeArea() {
    auto* format = new QGroupBox(tr("Image Format"));
    format_ = format;
    jpg_ = named(new QRadioButton(tr("JPG")), "id1160");
    png_ = named(new QRadioButton(tr("PNG")), "id1161");
    auto* formats = new QButtonGroup(this);
    formats->addButton(jpg_);
    formats->addButton(png_);
    auto* formatColumn = new QVBoxLayout(format);
    formatColumn->addWidget(jpg_);
    formatColumn->addWidget(png_);

    width_ = sizeField(tr("Width"), "id1167");
    widthSpin_ = named(new CUpDownButtons(tr("Width")), "id1163");
    height_ = sizeField(tr("Height"), "id1068");
    heightSpin_ = named(new CUpDownButtons(tr("Height")), "id1164");
    keepAspect_ = named(new QCheckBox(tr("Keep Aspect Ratio")), "id1162");
    widthLabel_ = new QLabel(tr("Width"));
    widthLabel_->setBuddy(width_);
    widthSpin_->setFixedHeight(width_->sizeHint().height());
    heightSpin_->setFixedHeight(height_->sizeHint().height());
    heightLabel_ = new QLabel(tr("Height"));
    heightLabel_->setBuddy(height_);

    auto* sizes = new QGridLayout;
    sizes->setHorizontalSpacing(4);
    sizes->addWidget(widthLabel_, 0, 0);
    sizes->addWidget(width_, 0, 1);
    sizes->addWidget(widthSpin_, 0, 2);
    sizes->addWidget(heightLabel_, 1, 0);
    sizes->addWidget(height_, 1, 1);
    sizes->addWidget(heightSpin_, 1, 2);
    sizes->addWidget(keepAspect_, 2, 0, 1, 3);

    auto* area = new QHBoxLayout;
    area->setContentsMargins(20, 0, 0, 0);
    area->addWidget(format);
    area->addSpacing(12);
    area->addLayout(sizes);
    area->addStretch(1);
    return area;
}

void CImgDialog::connectControls() {
    connect(select_, &QPushButton::clicked, this, [this] {
        tool_.select();
        refresh();
    });
    connect(rename_, &QPushButton::clicked, this, [this] {
        tool_.rename();
        refresh();
    });
    connect(convert_, &QCheckBox::toggled, this, [this](bool on) {
        tool_.setConvert(on);
        refresh();
    });
    connect(png_, &QRadioButton::toggled, this, [this](bool on) {
        tool_.setPng(on);
        refresh();
    });
    connect(keepAspect_, &QCheckBox::toggled, this, [this](bool on) {
        tool_.setKeepAspect(on);
        refresh();
    });
    connect(width_, &QLineEdit::textEdited, this,
            [this](const QString& text) { edited(&ImageTool::editWidth, text); });
    connect(height_, &QLineEdit::textEdited, this,
            [this](const QString& text) { edited(&ImageTool::editHeight, text); });
    connect(widthSpin_, &CUpDownButtons::stepped, this,
            [this](int delta) { stepped(width_, &ImageTool::stepWidth, delta); });
    connect(heightSpin_, &CUpDownButtons::stepped, this,
            [this](int delta) { stepped(height_, &ImageTool::stepHeight, delta); });
    connect(ok_, &QPushButton::clicked, this, &CImgDialog::tryAccept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void CImgDialog::edited(void (ImageTool::*edit)(std::string_view), const QString& text) {
    (tool_.*edit)(fromQt(text));
    refresh();
}

void CImgDialog::stepped(QLineEdit* field, void (ImageTool::*step)(int), int delta) {
    (tool_.*step)(delta);
    refresh();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void CImgDialog::refresh() {
    const ImageToolFields& fields = tool_.fields();
    setText(input_, fields.inputPath);
    sizeLine_->setText(toQt(fields.sizeLine));
    setChecked(convert_, fields.convert);
    setChecked(fields.png ? png_ : jpg_, true);
    setChecked(keepAspect_, fields.keepAspect);
    setText(width_, fields.widthText);
    setText(height_, fields.heightText);
    setText(output_, fields.outputName);

    convert_->setEnabled(tool_.convertEnabled());
    bool sizes = tool_.sizeControlsEnabled();
    for (QWidget* control :
         std::initializer_list<QWidget*>{format_, widthLabel_, width_, widthSpin_, heightLabel_,
                                         height_, heightSpin_, keepAspect_}) {
        control->setEnabled(sizes);
    }
    bool output = tool_.outputEnabled();
    for (QWidget* control : std::initializer_list<QWidget*>{outputLabel_, output_, rename_, ok_}) {
        control->setEnabled(output);
    }
}

void CImgDialog::tryAccept() {
    bool done = tool_.accept();
    refresh();
    if (done) {
        accept();
    }
}

std::optional<ImageToolResult> runImageTool(const ImageLibrary& images, Prompter& prompter,
                                            const ImageToolRequest& request, QWidget* parent) {
    ImageTool tool(images, prompter, userFolderOf(std::filesystem::current_path().string()),
                   request);
    CImgDialog dialog(tool, parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return tool.result();
}

} // namespace twk
