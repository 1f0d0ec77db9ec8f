// The designer in German: the wizard's five pages and the dialogs they open, built once without
// a translator and once with the German catalogue loaded for the test's German locale as the
// program loads it. Every visible text of the German run must differ from the English one,
// except names, and no wizard page shows an access key twice; the English run keeps its texts
// byte for byte.

#include "designer/editor/link_dialog_qt.h"
#include "designer/editor/main_frame_qt.h"
#include "designer/gallery/gallery_dialog_qt.h"
#include "designer/imagetool/image_dialog_qt.h"
#include "designer/imagetool/image_tool.h"
#include "designer/publish/transfer_dialog_qt.h"
#include "designer/shell/font_dialog_qt.h"
#include "designer/shell/widget_test_support_qt.h"
#include "designer/wizard/application_qt.h"
#include "designer/wizard/bullets_page_qt.h"
#include "designer/wizard/colors_fonts_page_qt.h"
#include "designer/wizard/content_link_dialog_qt.h"
#include "designer/wizard/content_page_qt.h"
#include "designer/wizard/content_type_dialog_qt.h"
#include "designer/wizard/framework_page_ids.h"
#include "designer/wizard/framework_page_qt.h"
#include "designer/wizard/look_pages_test_support.h"
#include "designer/wizard/property_sheet_qt.h"
#include "designer/wizard/upload_page_ids.h"
#include "designer/wizard/upload_page_qt.h"
#include "translations/ui_translations_qt.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace twk {
namespace {

// Texts that are the same in both languages: names, abbreviations, words German shares.
const std::set<QString> sameInBoth = {
    QStringLiteral("Korvala Tarnwick"),
    QStringLiteral("Korvala Tarnwick - Generator"),
    QStringLiteral("TWK Editor"),
    QStringLiteral("OK"),
    QStringLiteral("Status"),
    QStringLiteral("Format"),
    QStringLiteral("JPG"),
    QStringLiteral("PNG"),
    QStringLiteral("FTP"),
    QStringLiteral("FTPS"),
    QStringLiteral("SFTP"),
    QStringLiteral(" pt"),
    QStringLiteral("Text..."),
    QStringLiteral("&?"),
    QStringLiteral("AaBbYyZz"),
    QStringLiteral("..."),
    QStringLiteral("SFTP (SSH)"),
    QStringLiteral("https://www.example.org/"),
    // The editor's lock key indicators, named as on the keyboard.
    QStringLiteral("CAP"),
    QStringLiteral("NUM"),
    QStringLiteral("SCRL"),
};

// Widgets that show the user's or the system's data, not texts of the program: the site's
// version line, framework descriptions, font and bullet names.
bool showsData(const QWidget& widget) {
    static const std::set<QString> dataIds = {QLatin1String(uploadPageIds::version),
                                              QLatin1String(frameworkPageIds::description)};
    return qobject_cast<const QFontComboBox*>(&widget) != nullptr ||
           QString::fromLatin1(widget.metaObject()->className()) ==
               QStringLiteral("twk::CBulletComboBox") ||
           dataIds.count(widget.objectName()) != 0;
}

// Every text a user sees or hears in window, keyed by where it stands, in the order of the
// widget tree (the same in both runs).
using Texts = std::map<std::string, QString>;

void add(Texts& texts, const std::string& key, const QString& text) {
    if (!text.isEmpty()) {
        texts[key] = text;
    }
}

void collectActions(Texts& texts, const std::string& where, const QList<QAction*>& actions) {
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        const std::string key = where + "/action" + std::to_string(i);
        add(texts, key + ".text", action->text());
        add(texts, key + ".tip", action->toolTip());
        add(texts, key + ".status", action->statusTip());
        if (action->menu() != nullptr) {
            collectActions(texts, key, action->menu()->actions());
        }
    }
}

void collect(Texts& texts, const std::string& name, QWidget& window) {
    add(texts, name + ".title", window.windowTitle());
    collectActions(texts, name, window.actions());
    const QList<QWidget*> children = window.findChildren<QWidget*>();
    for (qsizetype i = 0; i < children.size(); ++i) {
        QWidget& widget = *children[i];
        if (showsData(widget)) {
            continue;
        }
        const std::string key =
            name + "/" + std::to_string(i) + ":" + widget.objectName().toStdString();
        add(texts, key + ".tip", widget.toolTip());
        add(texts, key + ".name", widget.accessibleName());
        collectActions(texts, key, widget.actions());
        if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
            add(texts, key + ".text", button->text());
        } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
            add(texts, key + ".text", label->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(&widget)) {
            add(texts, key + ".text", group->title());
        } else if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
            for (int item = 0; item < combo->count(); ++item) {
                add(texts, key + ".item" + std::to_string(item), combo->itemText(item));
            }
        } else if (auto* tabs = qobject_cast<QTabWidget*>(&widget)) {
            for (int tab = 0; tab < tabs->count(); ++tab) {
                add(texts, key + ".tab" + std::to_string(tab), tabs->tabText(tab));
            }
        } else if (auto* table = qobject_cast<QTableWidget*>(&widget)) {
            for (int column = 0; column < table->columnCount(); ++column) {
                if (QTableWidgetItem* header = table->horizontalHeaderItem(column)) {
                    add(texts, key + ".column" + std::to_string(column), header->text());
                }
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
            add(texts, key + ".placeholder", edit->placeholderText());
        }
    }
}

bool hasLetter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

class GermanDesigner : public LookPageSite {
  protected:
    // Builds every window of the designer the test walks, shows it, saves a picture of it
    // when suffix is given, and returns the texts of all of them.
    Texts walk(const QString& suffix) {
        Texts texts;
        auto visit = [&](const std::string& name, QWidget& window) {
            window.show();
            collect(texts, name, window);
            // Each language keeps every access key of a wizard page apart from the others in
            // sight: tab titles and the wizard's buttons.
            if (name.starts_with("wizard_")) {
                const QStringList clashes = twk::testing::mnemonicClashes(window);
                EXPECT_TRUE(clashes.isEmpty()) << name << suffix.toStdString() << ":\n"
                                               << clashes.join(u'\n').toStdString();
            }
            if (!suffix.isEmpty()) {
                twk::testing::saveScreenshot(window, QString::fromStdString(name) + suffix);
            }
            window.hide();
        };
        walkSheet(visit);
        walkDialogs(visit);
        return texts;
    }

    void walkSheet(const std::function<void(const std::string&, QWidget&)>& visit) {
        SheetParts parts{services.scriptedPrompter,
                         services.scriptedTextEntry,
                         services.images,
                         services.buffer,
                         editor_,
                         runner_,
                         keys_.path().string()};
        CMyPropertySheet sheet(parts, wizardPages());
        const char* pageNames[] = {"wizard_framework", "wizard_colors_fonts", "wizard_content",
                                   "wizard_upload_other", "wizard_bullets"};
        auto* tabs = sheet.findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            visit(pageNames[i], sheet);
        }
    }

    void walkDialogs(const std::function<void(const std::string&, QWidget&)>& visit) {
        CDlgContentType type(0);
        visit("content_type", type);
        CDlgContentSubtypeLink link(services.scriptedPrompter, CDlgContentSubtypeLink::Mode::link,
                                    "http://www.example.com/");
        visit("content_web_link", link);
        CDlgContentSubtypeLink sitemap(services.scriptedPrompter,
                                       CDlgContentSubtypeLink::Mode::sitemap, "Sitemap");
        visit("content_sitemap", sitemap);
        CMyFontDialog font(FontChoice{"Arial", 12, FontFamily::swiss, false});
        visit("font_dialog", font);
        CLinkDialog pageLink(LinkDialogRequest{}, {}, services.scriptedPrompter);
        visit("editor_link", pageLink);
        ImageTool tool(services.images, services.scriptedPrompter, inSite("html/userfiles"),
                       ImageToolRequest{});
        CImgDialog image(tool);
        visit("image_tool", image);
        CDlgImageGallery gallery({services.images, services.scriptedPrompter,
                                  services.scriptedTextEntry, services.store},
                                 "", site_.path().string());
        visit("gallery", gallery);
        CDlgFileTransfer transfer(services.scriptedPrompter, site_.path() / "html", FtpFields{});
        visit("file_transfer", transfer);
        CMainFrame frame(services.scriptedPrompter, EditorHooks{});
        visit("editor", frame);
    }

    RecordingEditorWindow editor_;
    NoProcesses runner_;
};

TEST_F(GermanDesigner, LeavesNoTextInEnglishAndKeepsTheEnglishRunAsItWas) {
    const Texts english = walk(QString());
    // Without a translator the texts are the program's English bytes.
    const std::set<QString> englishTexts = [&] {
        std::set<QString> all;
        for (const auto& [key, text] : english) {
            all.insert(text);
        }
        return all;
    }();
    for (const char* text :
         {"&Framework", "E&xit", "&Start file transfer...", "&Edit", "TWK - Content Type",
          "Images (Gallery contains 0 images)", "not connected", "Keep Aspect Ratio"}) {
        EXPECT_EQ(englishTexts.count(QString::fromLatin1(text)), 1u) << text;
    }

    // As the program does: the catalogue for the user's locale (the test runs with LANGUAGE=de).
    ASSERT_TRUE(QLocale::system().uiLanguages().join(u',').startsWith(QStringLiteral("de")))
        << QLocale::system().uiLanguages().join(u',').toStdString();
    Texts german;
    {
        const UiTranslations translations(QLocale::system(), QStringLiteral(TWK_TRANSLATIONS));
        ASSERT_TRUE(translations.loaded());
        german = walk(QStringLiteral("_de"));
    }
    ASSERT_EQ(german.size(), english.size());
    int checked = 0;
    for (const auto& [key, text] : german) {
        const QString& before = english.at(key);
        if (!hasLetter(before) || sameInBoth.count(before) != 0) {
            continue;
        }
        ++checked;
        EXPECT_NE(text.toStdString(), before.toStdString()) << key << " is still English";
    }
    EXPECT_GT(checked, 300);
    // Access keys and placeholders come through.
    const std::set<QString> germanTexts = [&] {
        std::set<QString> all;
        for (const auto& [key, text] : german) {
            all.insert(text);
        }
        return all;
    }();
    for (const char* text : {"&Rahmen", "&Beenden", "Dateiübertra&gung starten...", "&Bearbeiten",
                             "Bilder (die Galerie enthält 0 Bilder)", "nicht verbunden"}) {
        EXPECT_EQ(germanTexts.count(QString::fromUtf8(text)), 1u) << text;
    }

    // With the translator gone, English again.
    EXPECT_EQ(walk(QString()), english);
}

} // namespace
} // namespace twk
