#pragma once

// The image tool dialog CImgDialog ("TWK Image Tool"): a view over the ImageTool model.

#include "designer/imagetool/image_library.h"
#include "designer/imagetool/image_tool.h"
#include "designer/shell/prompter.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace twk {

class CUpDownButtons;

class CImgDialog : public QDialog {
    Q_OBJECT
  public:
    CImgDialog(ImageTool& tool, QWidget* parent = nullptr);

  private:
    void buildControls();
    QLayout* buildSizeArea();
    void connectControls();
    void refresh();
    void edited(void (ImageTool::*edit)(std::string_view), const QString& text);
    void stepped(QLineEdit* field, void (ImageTool::*step)(int), int delta);
    void tryAccept();

    ImageTool& tool_;
    QLineEdit* input_;
    QPushButton* select_;
    QLabel* sizeLine_;
    QCheckBox* convert_;
    QWidget* format_;
    QRadioButton* jpg_;
    QRadioButton* png_;
    QLabel* widthLabel_;
    QLineEdit* width_;
    CUpDownButtons* widthSpin_;
    QLabel* heightLabel_;
    QLineEdit* height_;
    CUpDownButtons* heightSpin_;
    QCheckBox* keepAspect_;
    QLabel* outputLabel_;
    QLineEdit* output_;
    QPushButton* rename_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// Shows CImgDialog modally on the current folder's site; the result on OK, none on Cancel.
std::optional<ImageToolResult> runImageTool(const ImageLibrary& images, Prompter& prompter,
                                            const ImageToolRequest& request, QWidget* parent);

} // namespace twk
