#pragma once

#include <QStringList>

namespace twk {

// The page editor's list of the four most recently opened page files, newest first, kept in
// the designer's preferences under the organisation "Tarnwick" (designer/shell/preferences_qt.h).
class RecentFileList {
  public:
    static constexpr int size = 4;

    void add(const QString& path);
    QStringList entries() const;
};

} // namespace twk
