// Test main for the designer's widget tests: one QApplication on the offscreen platform for
// the whole run, with Qt's standard paths in test mode under a private home and configuration
// folder, so no test writes into the real home (recent files, the password key) and test
// programs running side by side do not share their settings.

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir config;
    qputenv("HOME", config.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (config.path() + "/.config").toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
