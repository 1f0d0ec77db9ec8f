// The wizard and the designer's large dialogs on the smallest screens the designer must fit.
// Run on an offscreen screen whose logical size (its pixels divided by the scale factor) is
// given in TWK_TEST_SCREEN as WIDTHxHEIGHT: each window with its frame lies on the screen, it
// has at least the room its layout needs (a wizard page with more scrolls), and every button
// of the window is inside it.

#include "designer/publish/transfer_dialog_qt.h"
#include "designer/wizard/application_qt.h"
#include "designer/wizard/property_sheet_qt.h"

#include "designer/editor/main_frame_qt.h"
#include "designer/gallery/gallery_dialog_qt.h"
#include "designer/imagetool/image_dialog_qt.h"
#include "designer/imagetool/image_tool.h"
#include "designer/shell/widget_test_support_qt.h"
#include "designer/shell/window_rules.h"
#include "designer/wizard/bullets_page_qt.h"
#include "designer/wizard/colors_fonts_page_qt.h"
#include "designer/wizard/content_page_qt.h"
#include "designer/wizard/framework_page_qt.h"
#include "designer/wizard/look_pages_test_support.h"
#include "designer/wizard/upload_page_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QTabWidget>

#include <cstdlib>

namespace twk {
namespace {

class ScreenFit : public LookPageSite {
  protected:
    void SetUp() override {
        const char* given = std::getenv("TWK_TEST_SCREEN");
        ASSERT_NE(given, nullptr) << "TWK_TEST_SCREEN names the screen size";
        const QStringList size = QString::fromLatin1(given).split(u'x');
        ASSERT_EQ(size.size(), 2);
        screen_ = QSize(size[0].toInt(), size[1].toInt());
        // The offscreen platform has the screen it was told to have.
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), screen_);
        name_ = QString::fromLatin1(given);
    }

    // The window with its frame on the screen, its content no smaller than its layout needs and
    // every button that shows inside it.
    void expectFits(QWidget& window, const QString& what) {
        QApplication::processEvents();
        const std::string label = what.toStdString();
        const QRect screen = window.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(window.frameGeometry()))
            << label << ": " << rectText(window.frameGeometry()) << " on " << rectText(screen);
        // A window manager's frame is larger than the offscreen one: the window can still be
        // made small enough for it.
        EXPECT_LE(window.minimumSizeHint().height() + frameAllowance.top + frameAllowance.bottom,
                  screen.height())
            << label;
        EXPECT_GE(window.width(), window.minimumSizeHint().width()) << label;
        EXPECT_GE(window.height(), window.minimumSizeHint().height()) << label;
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(&window) || button->window() != &window) {
                continue;
            }
            const QRect place(button->mapTo(&window, QPoint(0, 0)), button->size());
            EXPECT_TRUE(window.rect().contains(place) || insideScrolledPage(*button))
                << label << ": " << button->text().toStdString() << " at " << rectText(place);
        }
        twk::testing::saveScreenshot(window, what + QStringLiteral("_on_") + name_);
    }

    static bool insideScrolledPage(QWidget& widget) {
        for (QWidget* up = widget.parentWidget(); up; up = up->parentWidget()) {
            if (up->inherits("QScrollArea")) {
                return true;
            }
        }
        return false;
    }

    static std::string rectText(const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
               std::to_string(r.width()) + "x" + std::to_string(r.height());
    }

    QSize screen_;
    QString name_;
};

TEST_F(ScreenFit, TheWizardWithEveryPageAndItsButtons) {
    RecordingEditorWindow editor;
    NoProcesses processes;
    SheetParts parts{services.scriptedPrompter,
                     services.scriptedTextEntry,
                     services.images,
                     services.buffer,
                     editor,
                     processes,
                     keys_.path().string()};
    CMyPropertySheet sheet(parts, wizardPages());
    sheet.show();
    // Both screens leave room for the wizard at its place 50 from the left.
    EXPECT_EQ(sheet.x(), 50);
    auto* tabs = sheet.findChild<QTabWidget*>();
    for (int index = 0; index < CMyPropertySheet::pageCount; ++index) {
        tabs->setCurrentIndex(index);
        const QString name = QStringLiteral("wizard_page_") + QString::number(index + 1);
        expectFits(sheet, name);
    }
    sheet.close();
}

TEST_F(ScreenFit, TheFileTransferDialog) {
    CDlgFileTransfer dialog(services.scriptedPrompter, inSite("html"), FtpFields{});
    dialog.show();
    expectFits(dialog, QStringLiteral("transfer_dialog"));
}

TEST_F(ScreenFit, TheImageGalleryDialog) {
    CDlgImageGallery dialog(GalleryDialogServices{services.images, services.scriptedPrompter,
                                                  services.scriptedTextEntry, services.store},
                            "trip", {});
    dialog.show();
    expectFits(dialog, QStringLiteral("gallery_dialog"));
    dialog.reject();
}

TEST_F(ScreenFit, TheImageDialog) {
    ImageTool tool(services.images, services.scriptedPrompter, inSite("html/userfiles"), {});
    CImgDialog dialog(tool);
    dialog.show();
    expectFits(dialog, QStringLiteral("image_dialog"));
}

TEST_F(ScreenFit, ThePageEditorWindow) {
    CMainFrame editor(services.scriptedPrompter, {});
    editor.show();
    expectFits(editor, QStringLiteral("editor_window"));
}

} // namespace
} // namespace twk
