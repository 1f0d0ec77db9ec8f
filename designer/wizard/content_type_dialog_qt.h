#pragma once

// "TWK - Content Type": the choice between a local file, a web link, the sitemap and an image
// gallery for an item of the Content page.

#include <QCoreApplication>
#include <QDialog>

class QRadioButton;

namespace twk {

class CDlgContentType : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(twk::CDlgContentType)

  public:
    // Opens with the radio of the type checked (Local File for an unknown one).
    explicit CDlgContentType(int contentType, QWidget* parent = nullptr);

    // The checked type.
    int contentType() const;

  private:
    QRadioButton* radios_[4] = {};
};

} // namespace twk
