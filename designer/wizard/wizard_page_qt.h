#pragma once

// The base of the five wizard pages: a widget that the sheet tells when it becomes the
// current tab, when it stops being it, and when it must read its controls again.

#include <QWidget>

namespace twk {

class WizardServices;

class CWizardPage : public QWidget {
    Q_OBJECT
  public:
    CWizardPage(WizardServices& services, QWidget* parent = nullptr)
        : QWidget(parent), services_(services) {}

    // The page became the current tab (the first time included).
    virtual void onSetActive() {}
    // The page is about to stop being the current tab.
    virtual void onKillActive() {}
    // Reads every control again from the settings store.
    virtual void refresh() {}
    // Stores what a control holds but has not stored yet (an edit that stores when it loses the
    // focus); the sheet calls it on every shown page before it saves the settings.
    virtual void storePendingEdits() {}

  protected:
    WizardServices& services() { return services_; }

  private:
    WizardServices& services_;
};

} // namespace twk
