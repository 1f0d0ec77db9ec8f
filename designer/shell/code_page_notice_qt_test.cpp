/*
 * Checks that unsupported characters are reported once and that the label's list stops at its
 * limit.
 */
#include "designer/shell/code_page_notice_qt.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace twk {
namespace {

TEST(CodePageNotice, ListsEachCharacterOnceAndAtMostSixteen) {
    // The last three-byte character comes twice in the input and once in the result.
    EXPECT_EQ(charactersBeyondCodePage(QString::fromUtf8("a\xE2\x82\xAC?\xE4\xB8\xAD\xE4\xB8\xAD")),
              QString::fromUtf8("\xE4\xB8\xAD")); // the euro sign is in the code page
    CodePageNotice notice;
    QString many;
    QStringList listed;
    // Of these twenty different characters the first sixteen are listed, and the other four are
    // covered by a single "...".
    for (char32_t c = 0x4E00; c < 0x4E00 + 20; ++c) {
        many += QString::fromUcs4(&c, 1);
        if (listed.size() < CodePageNotice::maxListed) {
            listed.append(QString::fromUcs4(&c, 1));
        }
    }
    notice.note(many);
    EXPECT_TRUE(notice.text().endsWith(QStringLiteral("\"?\": ") + listed.join(QLatin1Char(' ')) +
                                       QStringLiteral(" ...")))
        << notice.text().toStdString();
}

} // namespace
} // namespace twk
