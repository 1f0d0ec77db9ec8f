#pragma once

// What the wizard asks of the page editor window. The editor frame implements it; the wizard
// pages and the sheet use only this, so they can be tested with a fake window.

#include "common/status.h"

#include <string>

namespace twk {

class EditorWindow {
  public:
    virtual ~EditorWindow() = default;

    // Loads the page file into the editor (creating an empty page when it is missing).
    virtual void openPage(const std::string& path) = 0;
    // Lets go of the open page (the editor is left empty, with no file behind it).
    virtual void closePage() = 0;
    virtual Status savePage() = 0;
    virtual Status savePageIfModified() = 0;
    virtual bool modified() const = 0;

    // Whether the link or image dialog is open over the editor; raiseDialog brings it to the top.
    virtual bool dialogOpen() const = 0;
    virtual void raiseDialog() = 0;

    // Visibility: shown beside the wizard without taking the focus, hidden, brought to the top.
    virtual void showWithoutActivating() = 0;
    virtual void hideWindow() = 0;
    virtual void raiseWindow() = 0;
    virtual bool windowShown() const = 0;
};

} // namespace twk
