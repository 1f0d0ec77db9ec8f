/*
 * Shows an ImageTool as a dialog. The tool holds the state and the rules; a user action calls one
 * of its methods, and refresh then copies its fields and enabled states back into the controls.
 * Because refresh runs after each action, its own changes must not count as user actions, which
 * the signal blockers and the choice of signals ensure. runImageTool owns both objects and reads
 * the result from the tool once the dialog has closed.
 */
#include "designer/imagetool/image_dialog_qt.h"

#include "designer/imagetool/image_dialog_ids.h"
#include "designer/imagetool/up_down_qt.h"
#include "designer/shell/site_folder.h"
#include "designer/shell/text_qt.h"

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
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <filesystem>

namespace twk {
namespace {

// Returns the widget with its own type, so it can be created, named and stored in one expression.
template <class W> W* named(W* widget, const char* id) {
    widget->setObjectName(QString::fromLatin1(id));
    return widget;
}

QPushButton* button(const QString& text, const char* id) {
    auto* made = named(new QPushButton(text), id);
    // Buttons in a dialog are auto-default otherwise, and Enter would press the focused one
    // instead of OK.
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

// Used by refresh: without the blocker, toggled would fire, call the tool again and start another
// refresh.
void setChecked(QAbstractButton* box, bool on) {
    QSignalBlocker quiet(box);
    box->setChecked(on);
}

// Setting a text moves the cursor to the end and drops the selection. Skipping equal texts lets
// the user type in the middle of a number while each keystroke triggers a refresh.
void setText(QLineEdit* field, const std::string& text) {
    QString shown = toQt(text);
    if (field->text() != shown) {
        field->setText(shown);
    }
}

// The tool's line about the input's size in the user's language.
QString shownSizeLine(const std::string& line) {
    // The numbers vary, so a measured line cannot be looked up as a whole. "width=640, height=480"
    // is taken apart and its numbers are put into the translated pattern.
    static const QRegularExpression measured(QStringLiteral("^width=(\\d+), height=(\\d+)$"));
    const QString shown = toQt(line);
    if (QRegularExpressionMatch match = measured.match(shown); match.hasMatch()) {
        return CImgDialog::tr("width=%1, height=%2").arg(match.captured(1), match.captured(2));
    }
    // Other lines are fixed wording and serve as their own translation key; without a translation
    // they appear unchanged.
    return CImgDialog::tr(line.c_str());
}

} // namespace

// The order matters: connectControls needs the widgets that buildControls creates, and refresh
// fills them from the tool's initial state.
CImgDialog::CImgDialog(ImageTool& tool, QWidget* parent) : QDialog(parent), tool_(tool) {
    setObjectName(QLatin1String(imageToolIds::dialog));
    setWindowTitle(tr(imageToolCaption.data()));
    buildControls();
    connectControls();
    // Override cursors form a stack, so each busy call needs a matching call with false, or the
    // wait cursor stays. The callback captures nothing and so does not depend on the dialog's
    // lifetime.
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

// Creates the widgets without a parent; they become the dialog's children when the outer layout is
// installed on it.
void CImgDialog::buildControls() {
    input_ = readOnlyField(tr("Input"), imageToolIds::input);
    input_->setMinimumWidth(input_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48);
    select_ = button(tr("Select.."), imageToolIds::select);
    sizeLine_ = named(new QLabel, imageToolIds::sizeLine);
    sizeLine_->setAccessibleName(tr("Image size"));
    // The line keeps its height while it is empty.
    sizeLine_->setMinimumHeight(sizeLine_->fontMetrics().height());
    convert_ = named(new QCheckBox(tr("Convert/Resize Image")), imageToolIds::convert);
    output_ = readOnlyField(tr("Output"), imageToolIds::output);
    rename_ = button(tr("Rename.."), imageToolIds::rename);
    ok_ = button(tr("OK"), imageToolIds::ok);
    ok_->setDefault(true);
    cancel_ = button(tr("Cancel"), imageToolIds::cancel);

    auto* inputLabel = new QLabel(tr("Input:"));
    inputLabel->setBuddy(input_);
    outputLabel_ = new QLabel(tr("Output:"));
    outputLabel_->setBuddy(output_);

    // Input and output share their columns, the conversion settings stand between them.
    auto* body = new QGridLayout;
    body->addWidget(inputLabel, 0, 0);
    body->addWidget(input_, 0, 1);
    body->addWidget(select_, 0, 2);
    body->addWidget(sizeLine_, 1, 1, 1, 2);
    body->addWidget(convert_, 2, 0, 1, 3);
    // This call creates the format and size controls, so it must come before the tab order that
    // lists them.
    body->addLayout(buildSizeArea(), 3, 0, 1, 3);
    body->addWidget(outputLabel_, 4, 0);
    body->addWidget(output_, 4, 1);
    body->addWidget(rename_, 4, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* page = new QVBoxLayout(this);
    page->addLayout(body);
    page->addSpacing(6);
    page->addLayout(buttons);
    // The dialog takes the size its layout asks for, and the user cannot resize it.
    page->setSizeConstraint(QLayout::SetFixedSize);

    // Tab goes through the controls as they stand, top to bottom.
    const std::initializer_list<QWidget*> tabOrder = {input_,  select_, convert_, jpg_,
                                                      png_,    width_,  height_,  keepAspect_,
                                                      output_, rename_, ok_,      cancel_};
    // Links neighbouring pairs, so twelve controls need eleven calls. It comes after the layout
    // because setTabOrder expects both widgets in the same window.
    for (auto it = tabOrder.begin(); it + 1 != tabOrder.end(); ++it) {
        setTabOrder(*it, *(it + 1));
    }
}

QLayout* CImgDialog::buildSizeArea() {
    auto* format = new QGroupBox(tr("Image Format"));
    // Kept so that refresh can disable the whole group, which disables the two radio buttons in it
    // as well.
    format_ = format;
    jpg_ = named(new QRadioButton(tr("JPG")), imageToolIds::jpg);
    png_ = named(new QRadioButton(tr("PNG")), imageToolIds::png);
    // Makes the two formats exclusive; the connection to png_ alone depends on this.
    auto* formats = new QButtonGroup(this);
    formats->addButton(jpg_);
    formats->addButton(png_);
    auto* formatColumn = new QVBoxLayout(format);
    formatColumn->addWidget(jpg_);
    formatColumn->addWidget(png_);

    width_ = sizeField(tr("Width"), imageToolIds::width);
    widthSpin_ = named(new CUpDownButtons(tr("Width")), imageToolIds::widthSpin);
    height_ = sizeField(tr("Height"), imageToolIds::height);
    heightSpin_ = named(new CUpDownButtons(tr("Height")), imageToolIds::heightSpin);
    keepAspect_ = named(new QCheckBox(tr("Keep Aspect Ratio")), imageToolIds::keepAspect);
    widthLabel_ = new QLabel(tr("Width"));
    widthLabel_->setBuddy(width_);
    // The arrow buttons take the height of the field they stand beside.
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

// The handlers share one pattern: pass the action to the tool, then call refresh to show what it
// made of it.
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
    // One connection covers both formats: choosing JPG unchecks PNG, which fires toggled with
    // false.
    connect(png_, &QRadioButton::toggled, this, [this](bool on) {
        tool_.setPng(on);
        refresh();
    });
    connect(keepAspect_, &QCheckBox::toggled, this, [this](bool on) {
        tool_.setKeepAspect(on);
        refresh();
    });
    // textEdited fires for typing only, not for setText, so the texts that refresh writes do not
    // come back as edits.
    connect(width_, &QLineEdit::textEdited, this,
            [this](const QString& text) { edited(&ImageTool::editWidth, text); });
    connect(height_, &QLineEdit::textEdited, this,
            [this](const QString& text) { edited(&ImageTool::editHeight, text); });
    connect(widthSpin_, &CUpDownButtons::stepped, this,
            [this](int delta) { stepped(width_, &ImageTool::stepWidth, delta); });
    connect(heightSpin_, &CUpDownButtons::stepped, this,
            [this](int delta) { stepped(height_, &ImageTool::stepHeight, delta); });
    // OK goes through tryAccept rather than straight to accept, because the tool may refuse.
    connect(ok_, &QPushButton::clicked, this, &CImgDialog::tryAccept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// The member pointer selects the width or the height edit, so both fields share this code. The
// full refresh also shows any change the tool made to the other field.
void CImgDialog::edited(void (ImageTool::*edit)(std::string_view), const QString& text) {
    (tool_.*edit)(fromQt(text));
    refresh();
}

// After the step, focus moves from the arrows to the field with its number selected, so the next
// typed digit replaces it.
void CImgDialog::stepped(QLineEdit* field, void (ImageTool::*step)(int), int delta) {
    (tool_.*step)(delta);
    refresh();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

// Can run at any time, as it changes nothing in the tool. New controls that show tool state must
// be filled here, with their signals blocked if they are connected to a handler that refreshes.
void CImgDialog::refresh() {
    const ImageToolFields& fields = tool_.fields();
    setText(input_, fields.inputPath);
    sizeLine_->setText(shownSizeLine(fields.sizeLine));
    setChecked(convert_, fields.convert);
    {
        // Both, as checking one unchecks the other.
        QSignalBlocker quietJpg(jpg_);
        QSignalBlocker quietPng(png_);
        (fields.png ? png_ : jpg_)->setChecked(true);
    }
    setChecked(keepAspect_, fields.keepAspect);
    setText(width_, fields.widthText);
    setText(height_, fields.heightText);
    setText(output_, fields.outputName);

    convert_->setEnabled(tool_.convertEnabled());
    // The labels are switched along with their fields, so a disabled setting looks disabled as a
    // whole.
    bool sizes = tool_.sizeControlsEnabled();
    for (QWidget* control :
         std::initializer_list<QWidget*>{format_, widthLabel_, width_, widthSpin_, heightLabel_,
                                         height_, heightSpin_, keepAspect_}) {
        control->setEnabled(sizes);
    }
    // OK belongs to this set: while the tool allows no output, the dialog can only be cancelled.
    bool output = tool_.outputEnabled();
    for (QWidget* control : std::initializer_list<QWidget*>{outputLabel_, output_, rename_, ok_}) {
        control->setEnabled(output);
    }
}

// The refresh comes before the test, so after a refusal the dialog stays open and shows the tool's
// current state.
void CImgDialog::tryAccept() {
    bool done = tool_.accept();
    refresh();
    if (done) {
        accept();
    }
}

std::optional<ImageToolResult> runImageTool(const ImageLibrary& images, Prompter& prompter,
                                            const ImageToolRequest& request, QWidget* parent) {
    // Declared before the dialog, which refers to it, so that it is destroyed after it.
    ImageTool tool(images, prompter, userFolderOf(siteFolder()), request);
    CImgDialog dialog(tool, parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    // Cancelling or closing the window gives no result, whatever was entered in the tool.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return tool.result();
}

} // namespace twk
