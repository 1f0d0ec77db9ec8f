// kvtwg, the generator: writes the whole site of the site folder it is started in. With a
// display it shows its progress window while the worker runs; without one it runs the same
// worker with no window at all. Exit code 0 after a complete run, 1 after a failed one.

#include "generator/app/generator_run.h"
#include "generator/app/progress_window_qt.h"

#include <QApplication>
#include <QMetaObject>
#include <QPointer>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool displayNamed() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return true;
        }
    }
    return false;
}

// The platforms to try, ending with one that always starts: when only that one starts there
// is no display to show the window on.
std::string platformList() {
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string list = chosen && *chosen ? chosen : wayland && *wayland ? "wayland;xcb" : "xcb";
    return list + ";offscreen";
}

int runWithoutWindow(twk::generator::GeneratorRun& run) {
    return run.runHere();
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
        return runWithoutWindow(run);
    }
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

int main(int argc, char** argv) {
    twk::generator::GeneratorRun run;
    return displayNamed() ? runWithWindow(argc, argv, run) : runWithoutWindow(run);
}
