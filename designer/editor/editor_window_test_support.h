#pragma once

// A page editor window for wizard and page tests: it records what it was asked, in order
// ("open NAME", "close", "save NAME", "show", "hide", "raise", "raiseDialog"), and saving writes
// the text "edited" into the page file it has open, so a test can see where a save went.

#include "common/atomic_file.h"
#include "designer/editor/editor_window.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace twk {

class RecordingEditorWindow : public EditorWindow {
  public:
    void openPage(const std::string& path) override {
        calls.push_back("open " + fileName(path));
        openPath = path;
    }
    void closePage() override {
        calls.push_back("close");
        openPath.clear();
    }
    Status savePage() override {
        calls.push_back(openPath.empty() ? "save" : "save " + fileName(openPath));
        pageModified = false;
        return openPath.empty() ? Status::success() : writeFileAtomically(openPath, "edited");
    }
    Status savePageIfModified() override { return pageModified ? savePage() : Status::success(); }
    bool modified() const override { return pageModified; }
    bool dialogOpen() const override { return dialog; }
    void raiseDialog() override { calls.push_back("raiseDialog"); }
    void showWithoutActivating() override {
        calls.push_back("show");
        shown = true;
    }
    void hideWindow() override {
        if (shown) {
            calls.push_back("hide");
        }
        shown = false;
    }
    void raiseWindow() override { calls.push_back("raise"); }
    bool windowShown() const override { return shown; }

    std::vector<std::string> takeCalls() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
    std::string openPath;
    bool pageModified = false;
    bool dialog = false;
    bool shown = false;

  private:
    static std::string fileName(const std::string& path) {
        return std::filesystem::path(path).filename().string();
    }
};

} // namespace twk
