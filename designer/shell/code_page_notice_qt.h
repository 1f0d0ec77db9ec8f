#pragma once

// The status bar's note about typed characters that Windows-1252 cannot hold. The page stores
// each of them as "?"; the note says so once, from the first such character of a page on, and
// lists every such character once while that page stays open.

#include <QLabel>
#include <QList>
#include <QString>

namespace twk {

// The characters of text that Windows-1252 cannot hold, each once, in the order they come.
QString charactersBeyondCodePage(const QString& text);

class CodePageNotice : public QLabel {
    Q_OBJECT
  public:
    static constexpr const char* objectNameText = "codePageNotice";
    // At most this many characters are listed; more are shown as "...".
    static constexpr qsizetype maxListed = 16;

    explicit CodePageNotice(QWidget* parent = nullptr);

    // Characters that were typed and will show as "?": the note appears, or lists them too.
    void note(const QString& characters);
    // Another page: the note goes until it is needed again.
    void clear();

  private:
    QList<char32_t> listed_;
    bool more_ = false;
};

} // namespace twk
