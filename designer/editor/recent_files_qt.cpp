/*
 * Stores the recent paths as the values File1 to File4 of one group in the preferences ini file,
 * going back to the file on each call instead of keeping the list in memory.
 */
#include "designer/editor/recent_files_qt.h"

#include "designer/shell/preferences_qt.h"

#include <QSettings>

namespace twk {
namespace {

const QString group = QLatin1String(recentFilesGroup);

QString key(int i) {
    return QStringLiteral("File%1").arg(i + 1);
}

} // namespace

QStringList RecentFileList::entries() const {
    QSettings settings(preferencesFile(), QSettings::IniFormat);
    settings.beginGroup(group);
    QStringList paths;
    for (int i = 0; i < size; ++i) {
        const QString path = settings.value(key(i)).toString();
        // Empty or missing slots are skipped, so gaps close up.
        if (!path.isEmpty()) {
            paths.append(path);
        }
    }
    return paths;
}

void RecentFileList::add(const QString& path) {
    QStringList paths = entries();
    // A path already listed moves to the front instead of appearing twice. With four others stored
    // the list has five entries, and the loop below leaves out the fifth.
    paths.removeAll(path);
    paths.prepend(path);
    QSettings settings(preferencesFile(), QSettings::IniFormat);
    settings.beginGroup(group);
    for (int i = 0; i < size; ++i) {
        if (i < paths.size()) {
            settings.setValue(key(i), paths[i]);
        } else {
            settings.remove(key(i));
        }
    }
}

} // namespace twk
