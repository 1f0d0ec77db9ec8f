// tarnwick [SITE_FOLDER]: the designer. With a folder it works in that folder, else in the
// current folder (or the site opened last).

#include "designer/shell/product_constants.h"
#include "designer/wizard/application_qt.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool hasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: tarnwick [SITE_FOLDER]\n");
        return 2;
    }
    if (!hasDisplay()) {
        std::fprintf(stderr, "tarnwick: no display to show the designer on (neither DISPLAY nor "
                             "WAYLAND_DISPLAY is set)\n");
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QString::fromLatin1(twk::product::organisation.data()));
    QApplication::setApplicationName(QString::fromLatin1(twk::product::applicationName.data()));
    QApplication::setQuitOnLastWindowClosed(false);
    std::optional<std::string> folder;
    if (argc == 2) {
        folder = argv[1];
    }
    twk::CTarnwickApp designer;
    return designer.run(folder);
}
