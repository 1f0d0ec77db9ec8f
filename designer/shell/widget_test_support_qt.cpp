// For widget tests: saves a picture of a widget into the screenshot folder, works a control
// as an assistive tool does, and reads the access keys of a window.

#include "designer/shell/widget_test_support_qt.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QWidget>

namespace twk::testing {

// An earlier picture of the same name is overwritten, so names have to differ between tests that
// want to keep theirs.
void saveScreenshot(QWidget& widget, const QString& name) {
    QDir folder(QStringLiteral(TWK_SCREENSHOT_DIR));
    // The path "." stands for the folder itself, which is made with its missing parents.
    folder.mkpath(QStringLiteral("."));
    // Lets pending layout and state changes take effect before the widget is drawn.
    QApplication::processEvents();
    widget.grab().save(folder.filePath(name + QStringLiteral(".png")), "PNG");
}

bool toggleAsAssistiveTool(QWidget& button) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
    QAccessibleActionInterface* actions = accessible ? accessible->actionInterface() : nullptr;
    const QString toggle = QAccessibleActionInterface::toggleAction();
    // Also covers a widget without an accessible interface, for which actions stayed null.
    if (actions == nullptr || !actions->actionNames().contains(toggle)) {
        return false;
    }
    // doAction returns nothing, so true means that the action was offered and requested; a test
    // still has to check the new state itself.
    actions->doAction(toggle);
    return true;
}

QString shownText(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the marker and copies the character after it, which handles both forms: "Save &&
        // &Exit" becomes "Save & Exit". A lone "&" at the very end has nothing to mark and is
        // kept.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

// The first marked key wins. In "R&&D &Plan" the doubled "&" is stepped over as a pair, so its
// second half is not taken for a marker of "D", and the result is P.
QChar mnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&') {
                return text[i + 1].toUpper();
            }
            ++i;
        }
    }
    return {};
}

namespace {

// The texts of one widget that can carry an access key.
QStringList keyedTexts(QWidget& widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        return {button->text()};
    }
    if (auto* group = qobject_cast<QGroupBox*>(&widget)) {
        return {group->title()};
    }
    // QLabel treats "&" as a marker only when it has a buddy; without one the label falls through
    // to the empty list.
    if (auto* label = qobject_cast<QLabel*>(&widget); label && label->buddy()) {
        return {label->text()};
    }
    QStringList titles;
    if (auto* tabs = qobject_cast<QTabBar*>(&widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            titles.push_back(tabs->tabText(i));
        }
    }
    return titles;
}

} // namespace

QMap<QChar, QStringList> visibleMnemonics(QWidget& window) {
    QMap<QChar, QStringList> keys;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Asks whether the widget would show if the window did, so this works before the window is
        // shown and leaves out pages behind the current tab.
        if (!widget->isVisibleTo(&window)) {
            continue;
        }
        for (const QString& text : keyedTexts(*widget)) {
            // mnemonicOf gives upper case, so "&Open" and "C&opy" are both filed under O.
            if (QChar key = mnemonicOf(text); !key.isNull()) {
                keys[key].push_back(text);
            }
        }
    }
    return keys;
}

QStringList mnemonicClashes(QWidget& window) {
    QStringList clashes;
    const QMap<QChar, QStringList> keys = visibleMnemonics(window);
    // QMap iterates in key order, so the lines come out sorted by access key.
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        if (key.value().size() > 1) {
            clashes.push_back(QString(key.key()) + QStringLiteral(": ") +
                              key.value().join(QStringLiteral(", ")));
        }
    }
    return clashes;
}

bool hasAccessKey(QWidget& field) {
    // The whole window is searched because a label need not share a parent with its buddy.
    for (QLabel* label : field.window()->findChildren<QLabel*>()) {
        if (label->buddy() == &field && !mnemonicOf(label->text()).isNull()) {
            return true;
        }
    }
    // Only the direct parent counts: a field inside a further container within the group box gets
    // false here.
    auto* group = qobject_cast<QGroupBox*>(field.parentWidget());
    return group != nullptr && !mnemonicOf(group->title()).isNull();
}

} // namespace twk::testing
