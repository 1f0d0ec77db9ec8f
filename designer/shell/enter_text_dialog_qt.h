#pragma once

// CDlgEnterText: the one-line text dialog (label 1203, edit 1061, OK and Cancel) with the
// caption, label and text its caller gives. Enter confirms, Escape cancels.

#include "designer/shell/text_entry.h"

#include <QPointer>
#include <QWidget>

namespace twk {

class Prompter;

class CDlgEnterText final : public TextEntry {
  public:
    // The prompter tells of characters the settings cannot hold.
    explicit CDlgEnterText(Prompter& prompter, QWidget* owner = nullptr)
        : prompter_(prompter), owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }

    std::optional<std::string> enterText(const TextEntryRequest& request) override;

  private:
    Prompter& prompter_;
    QPointer<QWidget> owner_;
};

} // namespace twk
