// tarnwick [QT_OPTIONS] [SITE_FOLDER]: the designer. With a folder it works in that folder,
// else in the current folder (or the site opened last). Qt takes its own options (-style,
// -platform, ...) first; only what is left is the designer's.

#include "common/command_line.h"
#include "common/version.h"
#include "designer/shell/preferences_qt.h"
#include "designer/shell/product_constants.h"
#include "designer/wizard/application_qt.h"
#include "translations/ui_translations_qt.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr twk::ProgramHelp designerHelp{
    "tarnwick", "tarnwick [QT_OPTIONS] [SITE_FOLDER]",
    "The designer of Tarnwick: a wizard that builds a small static web site in SITE_FOLDER\n"
    "(default: the current folder; without a site there, the site opened last or a new one).\n\n"
    "  -h, --help   show this help and exit\n"
    "  --version    show the version and exit\n\n"
    "Qt's standard options (-style STYLE, -platform NAME, -display DISPLAY, ...) are taken\n"
    "by Qt.\n"};

bool hasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// Qt's own log lines while it runs only to read the command line (it would complain of the
// missing runtime folder, for one): the designer's answer is the one line that matters.
void dropQtMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// The arguments Qt left, without the program name.
std::vector<std::string> designerArguments() {
    std::vector<std::string> args;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i) {
        args.push_back(all[i].toLocal8Bit().toStdString());
    }
    return args;
}

} // namespace

int main(int argc, char** argv) {
    const bool display = hasDisplay();
    if (!display) {
        // Qt removes its own options only when it starts; without a display it starts on the
        // offscreen platform, enough to answer --help and --version.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(dropQtMessages);
    }
    QApplication application(argc, argv);
    const twk::CommandLine line = twk::readCommandLine(designerArguments(), {{}, 1});
    if (std::optional<int> answered = twk::answerStandardOptions(line, designerHelp)) {
        return *answered;
    }
    if (!display) {
        std::fprintf(stderr, "tarnwick: no display to show the designer on (neither DISPLAY nor "
                             "WAYLAND_DISPLAY is set)\n");
        return 1;
    }
    QApplication::setOrganizationName(QString::fromLatin1(twk::product::organisation.data()));
    QApplication::setApplicationName(QString::fromLatin1(twk::product::applicationName.data()));
    QApplication::setApplicationVersion(QString::fromLatin1(twk::programVersion.data()));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(twk::applicationId.data()));
    QApplication::setQuitOnLastWindowClosed(false);
    // The window speaks the user's language where a catalogue for it ships; the command line
    // above stays English.
    const twk::UiTranslations translations(QLocale::system(), twk::installedTranslationsFolder());
    if (twk::Status moved = twk::movePreferencesFromOldPlaces(); !moved) {
        // The old files stay where they are; the designer starts with its defaults.
        std::fprintf(stderr, "tarnwick: %s\n", moved.error().c_str());
    }
    std::optional<std::string> folder;
    if (!line.operands.empty()) {
        folder = line.operands.front();
    }
    twk::CTarnwickApp designer;
    return designer.run(folder);
}
