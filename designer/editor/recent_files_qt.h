#pragma once

#include <QStringList>

namespace twk {

// The page editor's list of the four most recently opened page files, newest first, kept in
// the user's settings under the organisation "Tarnwick".
class RecentFileList {
  public:
    static constexpr int size = 4;

    void add(const QString& path);
    QStringList entries() const;
};

} // namespace twk
