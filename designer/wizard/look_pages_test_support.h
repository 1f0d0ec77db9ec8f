#pragma once

// A site made from the shipped skeleton, made the current folder, with wizard services over its
// real settings store and scripted dialogs, for the wizard pages' widget tests.

#include "common/folder_test_support.h"
#include "designer/editor/editor_window.h"
#include "designer/editor/editor_window_test_support.h"
#include "designer/editor/memory_rich_text_control.h"
#include "designer/editor/rtf_buffer.h"
#include "designer/imagetool/image_library.h"
#include "designer/settings/cfg_container.h"
#include "designer/shell/process_runner.h"
#include "designer/shell/prompter_test_support.h"
#include "designer/shell/text_entry_test_support.h"
#include "designer/wizard/wizard_services.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>
#include <gtest/gtest.h>

namespace twk {

class NoImages final : public ImageLibrary {
  public:
    IdentifyAnswer identify(const std::string&) const override { return {}; }
    ImageAnswer convert(const ConvertRequest&) const override { return {}; }
};

class TestWizardServices final : public WizardServices {
  public:
    explicit TestWizardServices(const std::string& keyFolder)
        : store(CCfgContainter::settingsStore(keyFolder)), buffer(control, scriptedPrompter) {}

    CCfgContainter& settings() override { return store; }
    Prompter& prompter() override { return scriptedPrompter; }
    TextEntry& textEntry() override { return scriptedTextEntry; }
    const ImageLibrary& imageLibrary() override { return images; }
    CRTFBuffer& formatBuffer() override { return buffer; }
    EditorWindow& editor() override { return editorWindow; }
    void setEditorFlags(bool, bool) override {}
    bool editorApplies() const override { return false; }
    bool editorWanted() const override { return false; }
    bool openInBrowser(const std::string&) override { return false; }
    void showHelp() override {}
    void refreshPages() override { ++refreshes; }
    void setGenerationRunning(bool running) override { generating = running; }
    bool generationRunning() const override { return generating; }

    ScriptedPrompter scriptedPrompter;
    ScriptedTextEntry scriptedTextEntry;
    CCfgContainter store;
    MemoryRichTextControl control;
    CRTFBuffer buffer;
    NoImages images;
    RecordingEditorWindow editorWindow;
    int refreshes = 0;
    bool generating = false;
};

// Every control of the page, as a screen reader sees it, has a name.
inline void expectEveryControlNamed(QWidget& page) {
    for (QWidget* widget : page.findChildren<QWidget*>()) {
        bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                       qobject_cast<QComboBox*>(widget) ||
                       qobject_cast<QAbstractItemView*>(widget) ||
                       qobject_cast<QPlainTextEdit*>(widget) ||
                       widget->objectName().startsWith(QStringLiteral("id"));
        // A drop-down list's popup is a window of its own, named by its list.
        if (!control || widget->window() != page.window()) {
            continue;
        }
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
    }
}

class LookPageSite : public ::testing::Test {
  protected:
    LookPageSite() : previous_(std::filesystem::current_path()) {
        std::filesystem::copy(TWK_SITE_SKELETON, site_.path(),
                              std::filesystem::copy_options::recursive);
        std::filesystem::current_path(site_.path());
        EXPECT_TRUE(services.store.Load());
    }
    ~LookPageSite() override { std::filesystem::current_path(previous_); }

    std::string inSite(const std::string& relative) const { return site_.file(relative); }

    TestDir keys_;
    TestDir site_;
    std::filesystem::path previous_;

  public:
    TestWizardServices services{keys_.path().string()};
};

// A look page of the wizard over that site, shown as the sheet shows it, with its controls
// found by their ids.
template <class Page> class LookPageTest : public LookPageSite {
  protected:
    Page& show() {
        page.resize(page.sizeHint());
        page.show();
        page.onSetActive();
        return page;
    }
    template <class T> T* control(const char* id) {
        T* widget = page.template findChild<T*>(QString::fromLatin1(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }

    Page page{services};
};

// Runs nothing and reports success: for windows whose tests start no program.
class NoProcesses final : public ProcessRunner {
  public:
    Result<int> run(const std::string&, const std::vector<std::string>&,
                    const std::string&) override {
        return 0;
    }
    Status start(const std::string&, const std::vector<std::string>&, const std::string&) override {
        return Status::success();
    }
};

} // namespace twk
