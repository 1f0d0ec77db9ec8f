#pragma once

#include "designer/editor/link_dialog.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace twk {

// The link dialog: a page of this site, a file of the user-files folder (Select.. copies it
// there), an external address or a mail address, shown in the same or a new window. Controls
// carry the objectNames "id" + resource id; OK is "id1", Cancel "id2".
class CLinkDialog : public QDialog {
    Q_OBJECT
  public:
    CLinkDialog(const LinkDialogRequest& request, std::vector<SitePage> pages, Prompter& prompter,
                QWidget* parent = nullptr);

    // Valid after the dialog was accepted.
    LinkDialogAnswer answer() const { return answer_; }

    void accept() override;

  private:
    void buildControls();
    void showState(const LinkDialogState& state);
    LinkKind kind() const;
    QLineEdit* editOf(LinkKind kind) const;
    void updateEnabling();
    void selectLocalFile();

    std::vector<SitePage> pages_;
    Prompter& prompter_;
    LinkDialogAnswer answer_;
    QButtonGroup* kinds_ = nullptr;
    std::array<QRadioButton*, 4> kindRadios_{};
    QComboBox* pageList_ = nullptr;
    QLineEdit* localEdit_ = nullptr;
    QPushButton* select_ = nullptr;
    QLabel* localHint_ = nullptr;
    QLineEdit* externalEdit_ = nullptr;
    QLabel* externalHint_ = nullptr;
    QLineEdit* mailEdit_ = nullptr;
    QLabel* mailHint_ = nullptr;
    QRadioButton* sameWindow_ = nullptr;
    QRadioButton* newWindow_ = nullptr;
    QPushButton* ok_ = nullptr;
    // The last Select.. found an unreadable file.
    bool unreadableLocalFile_ = false;
};

// Runs the link dialog application-modally over parent.
LinkDialogAnswer runLinkDialog(const LinkDialogRequest& request, Prompter& prompter,
                               QWidget* parent);

} // namespace twk
