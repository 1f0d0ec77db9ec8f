#pragma once

// CMyFontDialog: the font chooser of the Colors & Fonts page. Only the face (scalable fonts)
// and the point size can be chosen; there is no style choice.

#include "designer/shell/prompter.h"

#include <QDialog>

class QFontComboBox;
class QLabel;
class QSpinBox;

namespace twk {

struct FontTraits {
    FontFamily family = FontFamily::unknown;
    bool fixedPitch = false;
};

// The family and pitch of a face: a table of well-known faces first, then the font database's
// fixed pitch and the face's name.
FontTraits classifyFont(const QString& face);

class CMyFontDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CMyFontDialog(const FontChoice& initial, QWidget* parent = nullptr);
    // The face, size, family and pitch shown now.
    FontChoice choice() const;

  private:
    void showSample();

    QFontComboBox* face_;
    QSpinBox* size_;
    QLabel* sample_;
};

} // namespace twk
