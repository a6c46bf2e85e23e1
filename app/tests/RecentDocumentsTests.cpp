// The recent documents' last-opened moments, and how a row says them.

#include "app/controller/VXRecentDocuments.h"
#include "app/welcome/VXRecentDocumentView.h"

#include "pf/Dictionary.h"
#include "pf/UserDefaults.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the bounded list of recent paths and the moments stored beside it in the user defaults,
// then the words a row makes from such a moment. The first test works on defaults that the whole
// process shares, so it clears the list before and after itself. The file that falls off the list
// there is used again to show what lastOpenedDate answers when no moment is stored.
TEST(RecentDocuments, OpeningRecordsTheMomentAndForgetsDocumentsNoLongerRecent)
{
    QTemporaryDir dir;
    QStringList files;
    // The loop runs one past the limit, so kMaximumCount + 1 files are opened and the first, d0,
    // has to give way.
    for (int i = 0; i <= VXRecentDocuments::kMaximumCount; ++i) {
        files << dir.filePath(QStringLiteral("d%1.tarsin").arg(i));
        QFile(files.back()).open(QIODevice::WriteOnly);
    }
    VXRecentDocuments::clear();
    // A second of slack keeps the comparison true even if a stored moment loses its fraction of a
    // second.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    for (const QString& file : files)
        VXRecentDocuments::noteOpened(file);
    EXPECT_EQ(VXRecentDocuments::paths().size(), VXRecentDocuments::kMaximumCount);
    EXPECT_GE(VXRecentDocuments::lastOpenedDate(files.back()), before);
    // The oldest fell off the list, and its moment with it.
    pf::Ref<pf::Dictionary> dates = pf::UserDefaults::standard()->dictionaryForKey(VXRecentDocuments::kLastOpenedDatesKey);
    ASSERT_TRUE(dates);
    EXPECT_EQ(dates->count(), size_t(VXRecentDocuments::kMaximumCount));
    EXPECT_FALSE(dates->containsKey(files.front()));
    // Without a moment: the file's last change; without a file: now.
    QFile oldest(files.front());
    ASSERT_TRUE(oldest.open(QIODevice::ReadWrite));
    ASSERT_TRUE(oldest.setFileTime(QDateTime(QDate(2020, 5, 1), QTime(9, 30)), QFileDevice::FileModificationTime));
    oldest.close();
    EXPECT_EQ(VXRecentDocuments::lastOpenedDate(files.front()), QDateTime(QDate(2020, 5, 1), QTime(9, 30)));
    EXPECT_GE(VXRecentDocuments::lastOpenedDate(dir.filePath("gone.tarsin")), before);
    VXRecentDocuments::clear();
}

TEST(RecentDocuments, TheRowNamesTodayAndYesterday)
{
    // The present is passed in, so the clock plays no part. Calendar days decide, not elapsed
    // hours: 23:59 on the 4th is only some 14 hours before this, yet it is yesterday.
    const QDateTime now(QDate(2026, 3, 5), QTime(14, 7));
    const struct {
        QDateTime opened;
        QString day;
    } cases[] = {
        {QDateTime(QDate(2026, 3, 5), QTime(0, 1)), "Today"},
        {QDateTime(QDate(2026, 3, 4), QTime(23, 59)), "Yesterday"},
        {QDateTime(QDate(2026, 3, 3), QTime(12, 0)), QLocale().toString(QDate(2026, 3, 3), QLocale::ShortFormat)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VXRecentDocumentView::dateStringFor(c.opened, now),
                  QStringLiteral("Last Opened: %1 %2").arg(c.day, QLocale().toString(c.opened.time(), QLocale::ShortFormat)));
}

} // namespace
