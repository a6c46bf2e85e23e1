// Exported files are written whole or not at all, and a failure names the
// file and the reason.

#include "plain-formats/writing/VXExportFileWriting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace exportwritingtest {

// A file that can't be opened gives the same empty bytes as an empty one, so the tests compare
// against contents that are not empty.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ExportFileWriting, ReplacesTheTargetWholeAndLeavesNoTemporaryFile)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("out.rtf"));
    // This first write puts an old file in place, so the next one has to replace it; it also
    // passes no error holder.
    ASSERT_TRUE(VXWriteExportedData("old", target, nullptr));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(VXWriteExportedData("{\\rtf1 new}", target, &error));
    EXPECT_FALSE(error);
    EXPECT_EQ(contentsOf(target), "{\\rtf1 new}");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.rtf")});
}

TEST(ExportFileWriting, FailuresNameTheFileAndTheReasonAndChangeNothing)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("taken.rtf"));
    QFile plain(folder.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("kept");
    // Closing flushes the bytes to disk, where the check at the end reads them back.
    plain.close();
    // Three ways to fail: a folder stands at the target, the parent folder does not exist, and the
    // parent is a plain file.
    for (const QString& target : {folder.filePath(QStringLiteral("taken.rtf")),
                                  folder.filePath(QStringLiteral("missing/out.rtf")),
                                  folder.filePath(QStringLiteral("plain/out.rtf"))}) {
        // A fresh holder for each target keeps an earlier failure from passing for this one.
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(VXWriteExportedData("data", target, &error)) << target.toStdString();
        ASSERT_TRUE(error) << target.toStdString();
        const QString message = error->localizedDescription();
        EXPECT_TRUE(message.contains(QFileInfo(target).fileName())) << message.toStdString();
        // For out.rtf, 7 characters long, the message must exceed 37, so the bare name is not
        // enough.
        EXPECT_GT(message.size(), QFileInfo(target).fileName().size() + 30) << "a reason follows: " << message.toStdString();
    }
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("taken.rtf"))).isDir());
    EXPECT_EQ(contentsOf(folder.filePath(QStringLiteral("plain"))), "kept");
}

} // namespace exportwritingtest
