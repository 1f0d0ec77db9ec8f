#pragma once

// "TWK - Web Link" (the address of a web link item) and, in sitemap mode, "TWK - Sitemap
// Title" (the title of the sitemap page).

#include <QCoreApplication>
#include <QDialog>

#include <string>

class QLineEdit;

namespace twk {

class Prompter;

class CDlgContentSubtypeLink : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(twk::CDlgContentSubtypeLink)

  public:
    enum class Mode { link, sitemap };

    CDlgContentSubtypeLink(Prompter& prompter, Mode mode, const std::string& text,
                           QWidget* parent = nullptr);

    std::string text() const;

    // OK: in link mode an address with a double quote is refused and the dialog stays open.
    void accept() override;

  private:
    Prompter& prompter_;
    Mode mode_;
    QLineEdit* edit_ = nullptr;
};

} // namespace twk
