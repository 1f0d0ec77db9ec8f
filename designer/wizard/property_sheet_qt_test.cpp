/*
 * Runs the wizard sheet under real Qt events in a copied site folder and checks what reaches its
 * pages, the editor window, the process runner and the settings file. The fixture lends the sheet
 * doubles that record their calls, and tests compare those records with the expected order. A
 * sheet reads kvb.cfg when it is made and writes it when it closes, so file contents are prepared
 * before make() and read back through a fresh store after the close. The first show places the
 * window and activates the current page, so tests that follow activation show the sheet before
 * switching tabs.
 */
#include "designer/editor/editor_window_test_support.h"
#include "designer/wizard/application_qt.h"
#include "designer/wizard/property_sheet_ids.h"
#include "designer/wizard/property_sheet_qt.h"

#include "designer/shell/widget_test_support_qt.h"
#include "designer/wizard/bullets_page_qt.h"
#include "designer/wizard/colors_fonts_page_qt.h"
#include "designer/wizard/content_page_ids.h"
#include "designer/wizard/content_page_qt.h"
#include "designer/wizard/framework_page_qt.h"
#include "designer/wizard/look_pages_test_support.h"
#include "designer/wizard/upload_page_ids.h"
#include "designer/wizard/upload_page_qt.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

namespace twk {
namespace {

class RecordingRunner final : public ProcessRunner {
  public:
    Result<int> run(const std::string&, const std::vector<std::string>&,
                    const std::string&) override {
        return 0;
    }
    Status start(const std::string&, const std::vector<std::string>& arguments,
                 const std::string&) override {
        started.push_back(arguments);
        return Status::success();
    }
    std::vector<std::vector<std::string>> started;
};

// Writes the sheet's calls into a log shared by several pages, so one list shows their order
// across pages. The log is held by reference and must outlive the page.
class RecordingPage final : public CWizardPage {
  public:
    RecordingPage(WizardServices& services, std::vector<std::string>& log, std::string name)
        : CWizardPage(services), log_(log), name_(std::move(name)) {}
    void onSetActive() override { log_.push_back(name_ + " active"); }
    void onKillActive() override { log_.push_back(name_ + " leaves"); }
    void refresh() override { log_.push_back(name_ + " refresh"); }

  private:
    std::vector<std::string>& log_;
    std::string name_;
};

// A label as shown: "&" marks the mnemonic, "&&" shows one "&".
std::string shownText(QString label) {
    // The pairs are parked as \x01 first, because removing single marks would take both halves of
    // them: "&Colors && Fonts" becomes "&Colors \x01 Fonts", then "Colors \x01 Fonts", then
    // "Colors & Fonts".
    return label.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(u'&')
        .replace(u'\x01', u'&')
        .toStdString();
}

// The sheet opens a settings store of its own, separate from services.store, so the two share
// values only through the saved kvb.cfg. Each test's sheet is a local that dies before the editor,
// runner and log it refers to.
class Sheet : public LookPageSite {
  protected:
    Sheet() { ::setenv("BROWSER", "/bin/true", 1); }
    ~Sheet() override { ::unsetenv("BROWSER"); }

    // Without an argument all five factories are empty and the sheet has five empty tabs. The key
    // folder is the fixture's own, which keeps the default one out of the tests.
    std::unique_ptr<CMyPropertySheet> make(std::array<PageFactory, 5> pages = {}) {
        SheetParts parts{services.scriptedPrompter,
                         services.scriptedTextEntry,
                         services.images,
                         services.buffer,
                         editor,
                         runner,
                         keys_.path().string()};
        return std::make_unique<CMyPropertySheet>(parts, std::move(pages));
    }
    PageFactory recording(const std::string& name) {
        return [this, name](WizardServices& services) {
            return new RecordingPage(services, log, name);
        };
    }
    static QPushButton* button(CMyPropertySheet& sheet, const char* name) {
        return sheet.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    RecordingEditorWindow editor;
    RecordingRunner runner;
    std::vector<std::string> log;
};

TEST(WindowRules, TheEditorFollowsTheWizard) {
    struct Case {
        WizardWindowState state;
        EditorStep step;
    };
    // The fields are dialog open, minimized, active, applies and wanted. An open dialog beats
    // minimizing, and minimizing beats showing; the last three rows each clear one of the
    // conditions for showing the editor and get nothing.
    const Case cases[] = {
        {{true, true, true, true, true}, EditorStep::raiseEditorDialog},
        {{false, true, true, true, true}, EditorStep::hideEditor},
        {{false, false, true, true, true}, EditorStep::showEditorBesideWizard},
        {{false, false, true, true, false}, EditorStep::nothing},
        {{false, false, true, false, true}, EditorStep::nothing},
        {{false, false, false, true, true}, EditorStep::nothing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editorStepFor(c.state), c.step);
    }
}

TEST_F(Sheet, HasFiveTabsInOrderTheButtonRowAndStandsAtFifty) {
    std::unique_ptr<CMyPropertySheet> sheet =
        make({[](WizardServices& s) { return new CMyPropertyPage1(s); },
              [](WizardServices& s) { return new CMyPropertyPage2(s); }, nullptr, nullptr,
              [](WizardServices& s) { return new CMyPropertyPage5(s); }});
    auto* tabs = sheet->findChild<QTabWidget*>();
    ASSERT_EQ(tabs->count(), 5);
    std::vector<std::string> titles;
    for (int i = 0; i < 5; ++i) {
        titles.push_back(shownText(tabs->tabText(i)));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Framework", "Colors & Fonts", "Content",
                                                "Upload & Other", "Bullets"}));
    EXPECT_EQ(sheet->page(CMyPropertySheet::content), nullptr);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Korvala Tarnwick"));
    EXPECT_FALSE(sheet->isModal());
    ASSERT_NE(button(*sheet, propertySheetIds::generate), nullptr);
    ASSERT_NE(button(*sheet, propertySheetIds::view), nullptr);
    EXPECT_EQ(shownText(button(*sheet, propertySheetIds::generate)->text()), "Generate");
    EXPECT_EQ(shownText(button(*sheet, propertySheetIds::view)->text()), "View");
    EXPECT_EQ(shownText(button(*sheet, "idExit")->text()), "Exit");
    EXPECT_EQ(shownText(button(*sheet, "idHelp")->text()), "Help");
    sheet->show();
    // At 50 from the left where the screen is wide enough; on a narrow screen as far as it fits.
    const QRect screen = sheet->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(sheet->frameGeometry()));
    // On a screen 1000 wide starting at 0, a 900 wide frame leaves 100 and stands at 50; a 980
    // wide one leaves 20, stands at 20 and meets the right edge.
    if (screen.width() >= sheet->frameGeometry().width() + 50) {
        EXPECT_EQ(sheet->x(), 50);
    } else {
        EXPECT_EQ(sheet->frameGeometry().right(), screen.right());
    }
    // The window manager draws the window menu: it gets the hints for Minimize and Close, and
    // restores the minimized wizard itself; the wizard has no maximize box.
    ASSERT_NE(sheet->windowHandle(), nullptr);
    const Qt::WindowFlags hints = sheet->windowHandle()->flags();
    for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                Qt::WindowCloseButtonHint, Qt::WindowTitleHint}) {
        EXPECT_TRUE(hints.testFlag(hint)) << hint;
    }
    EXPECT_FALSE(hints.testFlag(Qt::WindowMaximizeButtonHint));
    // Qt::Dialog contains the Window bit, so a flag test would pass for a dialog too; comparing
    // the whole type shows that it is a plain window.
    EXPECT_EQ(hints & Qt::WindowType_Mask, Qt::Window);
    twk::testing::saveScreenshot(*sheet, QStringLiteral("wizard_framework"));
    tabs->setCurrentIndex(CMyPropertySheet::colorsFonts);
    twk::testing::saveScreenshot(*sheet, QStringLiteral("wizard_colors_fonts"));
    tabs->setCurrentIndex(CMyPropertySheet::bullets);
    twk::testing::saveScreenshot(*sheet, QStringLiteral("wizard_bullets"));
    expectEveryControlNamed(*sheet);
}

TEST_F(Sheet, TheUploadPageFitsTheSizeTheOtherPagesGiveTheWizard) {
    std::unique_ptr<CMyPropertySheet> sheet = make(wizardPages());
    // A default QSize is -1 by -1, so the first page's hint replaces it; after that each dimension
    // grows by itself: 600 x 400 and 500 x 450 give 600 x 450.
    QSize others;
    for (int index : {CMyPropertySheet::framework, CMyPropertySheet::colorsFonts,
                      CMyPropertySheet::content, CMyPropertySheet::bullets}) {
        others = others.expandedTo(sheet->page(index)->sizeHint());
    }
    // The tab widget asks for room for its largest page, so a bigger upload page would enlarge the
    // whole wizard.
    const QSize upload = sheet->page(CMyPropertySheet::uploadOther)->sizeHint();
    EXPECT_LE(upload.height(), others.height());
    EXPECT_LE(upload.width(), others.width());
    sheet->show();
    sheet->findChild<QTabWidget*>()->setCurrentIndex(CMyPropertySheet::uploadOther);
    twk::testing::saveScreenshot(*sheet, QStringLiteral("wizard_upload_other"));
}

// What a user sees with each page, the tab titles and the wizard's buttons included, has no
// access key twice.
TEST_F(Sheet, NoPageSharesAnAccessKeyWithAnotherControlInSight) {
    std::unique_ptr<CMyPropertySheet> sheet = make(wizardPages());
    sheet->show();
    auto* tabs = sheet->findChild<QTabWidget*>();
    for (int index = 0; index < CMyPropertySheet::pageCount; ++index) {
        tabs->setCurrentIndex(index);
        const QMap<QChar, QStringList> keys = twk::testing::visibleMnemonics(*sheet);
        // The tab titles and the wizard's buttons are among them.
        for (QChar key : {u'F', u'C', u'O', u'U', u'B', u'G', u'V', u'X', u'H'}) {
            EXPECT_TRUE(keys.contains(key)) << index << " " << QString(key).toStdString();
        }
        // An empty list means something only together with the check above: a search that
        // overlooked the titles and buttons would find no clashes either.
        const QStringList clashes = twk::testing::mnemonicClashes(*sheet);
        EXPECT_TRUE(clashes.isEmpty()) << "page " << index << ":\n"
                                       << clashes.join(u'\n').toStdString();
    }
}

TEST_F(Sheet, PagesHearOfTabChangesAndOnlyShownPagesAreRefreshed) {
    std::unique_ptr<CMyPropertySheet> sheet =
        make({recording("one"), recording("two"), nullptr, nullptr, recording("five")});
    sheet->show();
    auto* tabs = sheet->findChild<QTabWidget*>();
    tabs->setCurrentIndex(CMyPropertySheet::bullets);
    // A page plugged in later takes the empty tab.
    sheet->setPage(CMyPropertySheet::content, recording("three"));
    tabs->setCurrentIndex(CMyPropertySheet::content);
    sheet->refreshPages();
    // "one active" comes from the first show. Refreshing goes in tab order, not in the order of
    // visits, and page two stays silent because its tab was never opened.
    EXPECT_EQ(log, (std::vector<std::string>{"one active", "one leaves", "five active",
                                             "five leaves", "three active", "one refresh",
                                             "three refresh", "five refresh"}));
}

TEST_F(Sheet, GenerateAndViewAreSignalsAndWaitWhileAGenerationRuns) {
    std::unique_ptr<CMyPropertySheet> sheet = make();
    sheet->show();
    QSignalSpy generate(sheet.get(), &CMyPropertySheet::generateRequested);
    QSignalSpy view(sheet.get(), &CMyPropertySheet::viewRequested);
    QTest::mouseClick(button(*sheet, propertySheetIds::generate), Qt::LeftButton);
    QTest::mouseClick(button(*sheet, propertySheetIds::view), Qt::LeftButton);
    EXPECT_EQ(generate.count(), 1);
    EXPECT_EQ(view.count(), 1);
    sheet->setGenerationRunning(true);
    QTest::mouseClick(button(*sheet, propertySheetIds::generate), Qt::LeftButton);
    EXPECT_EQ(generate.count(), 1);
    EXPECT_FALSE(button(*sheet, propertySheetIds::view)->isEnabled());
    sheet->setGenerationRunning(false);
    EXPECT_TRUE(button(*sheet, propertySheetIds::view)->isEnabled());
}

TEST_F(Sheet, ExitClosesAndSavesTheSettingsButEscapeDoesNot) {
    std::unique_ptr<CMyPropertySheet> sheet = make({recording("one")});
    sheet->show();
    QSignalSpy closed(sheet.get(), &CMyPropertySheet::closed);
    sheet->settings().Set("framework", "frame", "topnav");
    // The sheet swallows Escape and its reject does nothing, where a plain QDialog would hide
    // itself.
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_TRUE(sheet->isVisible());
    QTest::mouseClick(button(*sheet, "idExit"), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(closed.count(), 1);
    // Closing tells the current page that it is left before the settings are saved, so values a
    // page stores then still reach the file.
    EXPECT_EQ(log.back(), "one leaves");
    // A fresh store reads the file itself; the sheet's own store would show the value even if
    // nothing had been saved.
    CCfgContainter saved(inSite("kvb.cfg"));
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(*saved.Get("framework", "frame"), "topnav");
}

TEST_F(Sheet, TextStillInItsEditIsSavedWhenTheWizardCloses) {
    const std::array<PageFactory, 5> pages = {
        nullptr, nullptr, [](WizardServices& s) { return new CMyPropertyPage3(s); },
        [](WizardServices& s) { return new CMyPropertyPage4(s); }, nullptr};
    std::unique_ptr<CMyPropertySheet> sheet = make(pages);
    sheet->show();
    auto* tabs = sheet->findChild<QTabWidget*>();
    tabs->setCurrentIndex(CMyPropertySheet::uploadOther);
    auto* description = sheet->findChild<QLineEdit*>(QLatin1String(uploadPageIds::description));
    ASSERT_NE(description, nullptr);
    description->selectAll();
    QTest::keyClicks(description, "Walks in the \"hills\"");

    // A tree label still being edited on the page that is open when the wizard closes.
    tabs->setCurrentIndex(CMyPropertySheet::content);
    auto* tree = sheet->findChild<QTreeWidget*>(QLatin1String(contentPageIds::tree));
    ASSERT_NE(tree, nullptr);
    // F2 opens the label editor on the current item; the view puts it into its viewport, which is
    // where the next step looks for it.
    QTest::keyClick(tree, Qt::Key_F2);
    auto* label = tree->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(label, nullptr);
    label->selectAll();
    QTest::keyClicks(label, "Hill walks");

    // The close box and Alt+F4 reach the wizard as its close event, before any focus change.
    QCloseEvent close;
    // Sent directly, the event runs closeEvent at once and leaves the focus where it is, whereas a
    // click on Exit could move it first and store the text by that route.
    QApplication::sendEvent(sheet.get(), &close);
    sheet.reset();

    std::unique_ptr<CMyPropertySheet> reopened = make(pages);
    EXPECT_EQ(*reopened->settings().Get("meta", "description"), "Walks in the hills");
    EXPECT_EQ(*reopened->settings().Get("item", "root"), "Hill walks");
    reopened->show();
    reopened->findChild<QTabWidget*>()->setCurrentIndex(CMyPropertySheet::uploadOther);
    EXPECT_EQ(reopened->findChild<QLineEdit*>(QLatin1String(uploadPageIds::description))->text(),
              QStringLiteral("Walks in the hills"));
}

TEST_F(Sheet, AnUnshownUploadPageLeavesTheMetaTextsAsTheyAre) {
    services.store.Set("meta", "author", "Ann");
    // Saved before make(), since the sheet reads the file in its constructor.
    ASSERT_TRUE(services.store.Save());
    std::unique_ptr<CMyPropertySheet> sheet =
        make({nullptr, nullptr, nullptr, [](WizardServices& s) { return new CMyPropertyPage4(s); },
              nullptr});
    sheet->show();
    // The framework tab is in front throughout, so the upload page exists but counts as not shown,
    // and closing asks only shown pages for pending edits.
    sheet->close();
    CCfgContainter saved(inSite("kvb.cfg"));
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(*saved.Get("meta", "author"), "Ann");
}

TEST_F(Sheet, SettingsThatCannotBeReadOrSavedAreTold) {
    std::filesystem::remove("kvb.cfg");
    services.scriptedPrompter.expectMessage(
        {"The site settings 'kvb.cfg' can not be read.\n\ncannot open 'kvb.cfg': No such file or "
         "directory",
         "Korvala Tarnwick", MessageIcon::error, MessageButtons::ok},
        Answer::ok);
    std::unique_ptr<CMyPropertySheet> sheet = make();
    // A folder of that name makes the write fail. The message is queued before close(), which
    // tries to save and then closes all the same.
    std::filesystem::create_directory("kvb.cfg");
    services.scriptedPrompter.expectMessage(
        {"The site settings 'kvb.cfg' can not be saved; your changes are lost.\n\ncannot write "
         "'kvb.cfg': Is a directory",
         "Korvala Tarnwick", MessageIcon::error, MessageButtons::ok},
        Answer::ok);
    sheet->show();
    sheet->close();
}

TEST_F(Sheet, HelpAndF1OpenTheHelpPageOfTheSite) {
    std::unique_ptr<CMyPropertySheet> sheet = make();
    sheet->show();
    // The F1 shortcut works only while its window is active; the Help button would answer a click
    // without this.
    QApplication::setActiveWindow(sheet.get());
    QTest::mouseClick(button(*sheet, "idHelp"), Qt::LeftButton);
    QTest::keyClick(sheet.get(), Qt::Key_F1);
    // The program named by BROWSER comes first, then the full path of the page; the button and F1
    // must each give this same start.
    std::vector<std::string> help = {"/bin/true", inSite("help/index.htm")};
    EXPECT_EQ(runner.started, (std::vector<std::vector<std::string>>{help, help}));
}

TEST_F(Sheet, MinimizingHidesTheEditorAndActivationShowsItOnlyWhenWanted) {
    std::unique_ptr<CMyPropertySheet> sheet = make();
    sheet->show();
    QApplication::setActiveWindow(sheet.get());
    sheet->followWindowState();
    EXPECT_TRUE(editor.calls.empty());

    sheet->setEditorFlags(true, true);
    // Setting the flags only stores them; the editor moves when the window state is followed.
    sheet->followWindowState();
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"show", "raise"}));

    editor.calls.clear();
    sheet->showMinimized();
    sheet->followWindowState();
    // Minimizing can itself make the sheet follow its state, so "hide" may be recorded more than
    // once; only the first call is compared.
    EXPECT_EQ(editor.calls.front(), "hide");
    EXPECT_FALSE(editor.shown);

    editor.calls.clear();
    editor.dialog = true;
    sheet->showNormal();
    sheet->followWindowState();
    // The editor is still wanted, yet an open dialog takes precedence: "show" or "raise" must not
    // appear, while repeated "raiseDialog" calls are allowed.
    EXPECT_EQ(editor.calls.back(), "raiseDialog");
    for (const std::string& call : editor.calls) {
        EXPECT_EQ(call, "raiseDialog");
    }
}

} // namespace
} // namespace twk
