#pragma once

// CMyPropertyPage2, "Colors & Fonts": the site's colours, each edited by a colour button bound to
// one key and shown on a colour sample, the background image and the three text fonts.

#include "designer/shell/prompter.h"
#include "designer/wizard/image_field_qt.h"
#include "designer/wizard/wizard_page_qt.h"

#include <QColor>
#include <QFrame>

#include <string>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace twk {

// A colour value read back: three two-digit hexadecimal numbers, else the fallback.
Rgb colourValue(const std::string* value, Rgb fallback);
// Six lower-case hexadecimal digits.
std::string colourText(Rgb colour);
// The family digit stored for a chosen font: "2" fixed pitch, "1" roman, modern, script and
// decorative, "0" swiss and unknown.
std::string fontFamilyDigit(const FontChoice& font);

// A colour sample: its text in the text colour on the background colour.
class CColourSample : public QFrame {
    Q_OBJECT
  public:
    explicit CColourSample(QWidget* parent = nullptr);
    void setTextColour(Rgb colour);
    void setBackgroundColour(Rgb colour);
    Rgb textColour() const { return text_; }
    Rgb backgroundColour() const { return background_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Rgb text_ = 0x000000;
    Rgb background_ = 0xffffff;
};

class CMyPropertyPage2 : public CWizardPage {
    Q_OBJECT
  public:
    explicit CMyPropertyPage2(WizardServices& services, QWidget* parent = nullptr);
    void setImageTool(ImageToolRunner runner) { imageTool_ = std::move(runner); }

    void onSetActive() override;
    void refresh() override;

    struct ColourButton;
    struct FontButton;

  private:
    void buildControls();
    QWidget* buildMenuGroup(const char* title, int firstRow);
    QWidget* buildTextGroup();
    QWidget* buildBackgroundGroup();
    QWidget* buildFontsGroup();
    QWidget* buildTemplateButtons();
    void addSampleRow(QGridLayout* grid, int row, int sampleRow);
    QPushButton* makeButton(const char* id, const QString& text, const QString& accessibleName);
    CColourSample* sample(const char* id) const;
    std::vector<CColourSample*> samplesOf(const ColourButton& button) const;
    void bindColours();
    void showBackground();
    void chooseColour(const ColourButton& button);
    void useBackgroundImage(bool use);
    void chooseBackgroundImage();
    void chooseFont(const FontButton& button);
    void loadTemplate();
    void saveTemplate();

    ImageToolRunner imageTool_;
    QCheckBox* useImage_ = nullptr;
    QLineEdit* imageName_ = nullptr;
    QPushButton* imageButton_ = nullptr;
    bool initialised_ = false;
};

} // namespace twk
