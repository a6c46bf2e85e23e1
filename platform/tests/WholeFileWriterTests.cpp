// Writing a user's file whole or not at all (pf/WholeFileWriter.h): what
// stands at the path, what is left beside it, and what a failure says.

#include "pf/FileReplacement.h"
#include "pf/WholeFileWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Both kinds of temporary (unnamed and named) replace the file in one step,
// keep its permissions, follow a link to it and leave nothing beside it.
TEST(WholeFileWriter, ReplacesTheFileKeepingItsPermissionsAndLinks)
{
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("private.txt"));
        put(path, "old");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(path, folder.filePath(QStringLiteral("link.txt"))));
        pf::WholeFileWriter file(folder.filePath(QStringLiteral("link.txt")), unnamed);
        pf::Ref<pf::Error> error;
        ASSERT_TRUE(file.open(&error));
        EXPECT_EQ(file.isUnnamed(), unnamed);
        ASSERT_TRUE(file.write("new ", &error));
        ASSERT_TRUE(file.write("bytes", &error));
        EXPECT_EQ(bytesOf(path), "old");   // nothing shows before the commit
        ASSERT_TRUE(file.commit(&error)) << error->localizedDescription().toStdString();
        EXPECT_EQ(bytesOf(path), "new bytes");
        EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("link.txt"))).isSymLink());
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(entries(folder.path()), (QStringList{QStringLiteral("link.txt"), QStringLiteral("private.txt")}));
    }
}

// A writer dropped before its commit leaves the old file and nothing else;
// what a killed writer left beside the target goes with the next write.
TEST(WholeFileWriter, AnUncommittedWriteAndAKilledWritersLeftoverLeaveNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("out.epub"));
    put(path, "old");
    {
        pf::WholeFileWriter file(path, false);
        ASSERT_TRUE(file.open(nullptr));
        ASSERT_TRUE(file.write("half", nullptr));
    }
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("out.epub")});
    const QString leftover = folder.filePath(QFile::decodeName(pf::temporarySiblingName("out.epub")));
    put(leftover, "what a killed export wrote");
    ASSERT_TRUE(pf::WholeFileWriter::writeWhole(path, "new", nullptr));
    EXPECT_EQ(bytesOf(path), "new");
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("out.epub")});
}

// What cannot take the file is refused before anything is written, in one
// line that names the path and the reason.
TEST(WholeFileWriter, TargetsThatCannotTakeTheFileAreRefused)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.pdf")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("pipe.pdf"))).constData(), 0600), 0);
    put(folder.filePath(QStringLiteral("plain")), "kept");
    const struct {
        QString path;
        QString says;
    } cases[] = {
        {folder.filePath(QStringLiteral("folder.pdf")), QStringLiteral("is a folder, not the document to write")},
        {folder.filePath(QStringLiteral("pipe.pdf")), QStringLiteral("is not a regular file")},
        {folder.filePath(QStringLiteral("missing/out.pdf")), QString::fromLocal8Bit(strerror(ENOENT))},
        {folder.filePath(QStringLiteral("plain/out.pdf")), QString::fromLocal8Bit(strerror(ENOTDIR))},
    };
    for (const auto& c : cases) {
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(pf::WholeFileWriter::writeWhole(c.path, "data", &error)) << c.path.toStdString();
        ASSERT_TRUE(error);
        const QString message = error->localizedDescription();
        EXPECT_TRUE(message.contains(c.path) && message.contains(c.says)) << message.toStdString();
        EXPECT_FALSE(message.contains(QLatin1Char('\n')));
    }
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("folder.pdf"))).isDir());
    EXPECT_EQ(bytesOf(folder.filePath(QStringLiteral("plain"))), "kept");
    EXPECT_EQ(entries(folder.path()),
              (QStringList{QStringLiteral("folder.pdf"), QStringLiteral("pipe.pdf"), QStringLiteral("plain")}));
}

} // namespace
