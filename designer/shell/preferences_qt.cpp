/*
 * Names the preferences file and merges the files from the old folder into it. The move first
 * lists the old files, then copies their keys, then writes, and deletes the sources last, so a
 * failed write loses no values. Running it again is harmless: with no old file left it returns
 * success at once.
 */
#include "designer/shell/preferences_qt.h"

#include "designer/shell/config_folder.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <filesystem>

namespace twk {
namespace {

namespace fs = std::filesystem;

const QString preferencesName = QStringLiteral("tarnwick.conf");

// An old file and the group its keys move to.
struct OldPreferences {
    const char* fileName;
    // Goes in front of each key with a slash, so "Recent File List/File1" becomes "Tarnwick/Recent
    // File List/File1". When empty, keys keep their names.
    const char* group;
};
constexpr OldPreferences oldPlaces[] = {
    {"tarnwick.conf", ""},         // the site opened last
    {"Tarnwick.conf", "Tarnwick"}, // "Recent File List/File1" ...
};

QString oldFolder() {
    return QFile::decodeName(QByteArray::fromStdString(configHome() + "/Tarnwick"));
}

// On a file system that ignores case the old folder is the new one: nothing to move.
bool sameFile(const QString& a, const QString& b) {
    // Taking the error code keeps a target that does not exist yet from throwing; the result is
    // then false and the old file counts as one to move.
    std::error_code error;
    return fs::equivalent(QFile::encodeName(a).toStdString(), QFile::encodeName(b).toStdString(),
                          error);
}

} // namespace

QString preferencesFile() {
    return QFile::decodeName(QByteArray::fromStdString(configFolder())) + QLatin1Char('/') +
           preferencesName;
}

Status movePreferencesFromOldPlaces() {
    const QString target = preferencesFile();
    // Settled before the preferences file is touched; both the copying and the removal go by this
    // list.
    QStringList moved;
    for (const OldPreferences& place : oldPlaces) {
        const QString old = oldFolder() + QLatin1Char('/') + QLatin1String(place.fileName);
        if (QFile::exists(old) && !sameFile(old, target)) {
            moved.append(old);
        }
    }
    // Returning before makePrivateFolder() means that a start with nothing to move creates no
    // folder.
    if (moved.isEmpty()) {
        return Status::success();
    }
    if (Status made = makePrivateFolder(configFolder()); !made) {
        return made;
    }
    QSettings preferences(target, QSettings::IniFormat);
    for (const OldPreferences& place : oldPlaces) {
        const QString old = oldFolder() + QLatin1Char('/') + QLatin1String(place.fileName);
        if (!moved.contains(old)) {
            continue;
        }
        QSettings source(old, QSettings::IniFormat);
        const QString prefix =
            *place.group ? QLatin1String(place.group) + QLatin1Char('/') : QString();
        for (const QString& key : source.allKeys()) {
            // Also settles a clash between two old files: the one earlier in oldPlaces wins.
            if (!preferences.contains(prefix + key)) {
                preferences.setValue(prefix + key, source.value(key));
            }
        }
    }
    // setValue() need not reach the disk by itself. sync() forces the write, so the status below
    // tells whether the old files may go.
    preferences.sync();
    if (preferences.status() != QSettings::NoError) {
        return Status::failure("cannot write the preferences file '" +
                               QFile::encodeName(target).toStdString() + "'");
    }
    for (const QString& old : moved) {
        QFile::remove(old);
    }
    // rmdir() removes only an empty folder, so other files in it keep it in place; that is no
    // failure.
    QDir().rmdir(oldFolder());
    return Status::success();
}

} // namespace twk
