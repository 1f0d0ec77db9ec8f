// The progress window module of kvtwg: the Qt application with the progress window shown
// while the engine runs on its worker thread. Without a usable display the run goes on
// without a window.

#include "generator/app/progress_window_qt.h"
#include "generator/app/window_module.h"
#include "translations/ui_translations_qt.h"

#include <QApplication>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The platforms to try, ending with one that always starts: when only that one starts there
// is no display to show the window on.
std::string platformList() {
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string list = chosen && *chosen ? chosen : wayland && *wayland ? "wayland;xcb" : "xcb";
    return list + ";offscreen";
}

int runWithWindow(int argc, char** argv, twk::generator::GeneratorRun& run) {
    std::string platform = platformList();
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(const_cast<char*>("-platform"));
    arguments.push_back(platform.data());
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    QApplication application(count, arguments.data());
    QString started = QGuiApplication::platformName();
    if (started == QLatin1String("offscreen") || started == QLatin1String("minimal")) {
        return run.runHere();
    }
    const twk::UiTranslations translations(QLocale::system(), twk::installedTranslationsFolder());
    twk::generator::ProgressWindow window([&run] { return run.running(); },
                                          [&window](const QString& text, const QString& caption) {
                                              twk::generator::ProgressWindow::showRefusal(
                                                  &window, text, caption);
                                          });
    QPointer<twk::generator::ProgressWindow> target(&window);
    run.start([target] {
        QMetaObject::invokeMethod(
            target, [target] { target->close(); }, Qt::QueuedConnection);
    });
    window.show();
    application.exec();
    return run.wait();
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
kvtwgRunWithWindow(int argc, char** argv, twk::generator::GeneratorRun* run) {
    return runWithWindow(argc, argv, *run);
}
