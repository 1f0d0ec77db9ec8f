#pragma once

// What a wizard page may ask of the wizard around it. The wizard sheet implements it; page
// tests give a small fake over real stores.

#include <string>

namespace twk {

class CCfgContainter;
class CRTFBuffer;
class EditorWindow;
class ImageLibrary;
class Prompter;
class TextEntry;

class WizardServices {
  public:
    virtual ~WizardServices() = default;

    // The site settings store ("kvb.cfg") of the current folder, loaded when the wizard opened.
    virtual CCfgContainter& settings() = 0;
    virtual Prompter& prompter() = 0;
    virtual TextEntry& textEntry() = 0;
    virtual const ImageLibrary& imageLibrary() = 0;
    virtual CRTFBuffer& formatBuffer() = 0;
    virtual EditorWindow& editor() = 0;

    // The two editor flags the Content page sets: the selected item's page applies to the
    // editor, and the editor is wanted beside the wizard. The sheet shows the editor on
    // activation only while both are set.
    virtual void setEditorFlags(bool applies, bool wanted) = 0;
    virtual bool editorApplies() const = 0;
    virtual bool editorWanted() const = 0;

    // Opens a file or an address in the user's browser; false when no browser could start.
    virtual bool openInBrowser(const std::string& fileOrAddress) = 0;
    virtual void showHelp() = 0;

    // Every page that has been shown reads its controls again from the settings store (after a
    // template or a project was loaded).
    virtual void refreshPages() = 0;

    // A generation run is under way: the sheet disables its Generate and View buttons and the
    // commands that must not run meanwhile (Load Template, Load Project).
    virtual void setGenerationRunning(bool running) = 0;
    virtual bool generationRunning() const = 0;
};

} // namespace twk
