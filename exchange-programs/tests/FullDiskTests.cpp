// Every program that writes a user's file, on a disk that is full (a small
// file system in memory, mounted in a namespace of the test's own): it
// answers non-zero with one line naming the file and the reason, the old
// file stays byte for byte, and nothing is left beside it. And a folder at
// the target of an import is replaced only when it is a document package.

#include "exchange-programs/tests/ExportProgramSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

namespace fulldisktest {

using namespace exportprogramtest;

bool mountNamespacesAllowed()
{
    static const bool allowed = runTool(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")}).exitCode == 0;
    return allowed;
}

QString sourcePath(const QString& relative) { return qEnvironmentVariable("TARSIN_SOURCE_DIR") + QLatin1Char('/') + relative; }

// Mounts a small file system at the folder, puts the old file in it under
// the name, fills what is left, runs the program, and keeps beside the old
// file what the target then holds and what the folder lists.
const char* const kFullDiskScript = R"(
m=$1; old=$2; name=$3; shift 3
mount -t tmpfs -o size=256k tmpfs "$m" || exit 90
cp "$old" "$m/$name" || exit 91
dd if=/dev/zero of="$m/fill" bs=1k 2>/dev/null
"$@"; rc=$?
ls -A "$m" > "$old.listing"
cp "$m/$name" "$old.after"
exit $rc
)";

struct Writer {
    const char* what;
    QString program;
    QStringList arguments;   // "@" is the target
    QString name;            // the target's name
};

// Every program that writes a user's file, with its arguments; `outside` is
// a folder for what a case writes beside its target.
std::vector<Writer> writers(const QString& outside)
{
    const QString sample = samplePath();
    const QString rtf = sourcePath(QStringLiteral("exchange-programs/tests/fixtures/notes.rtf"));
    const QString docx = sourcePath(QStringLiteral("docx/tests/fixtures/office-endnotes.docx"));
    const QString exportProgram = builtProgram(QStringLiteral("tarsin-export"));
    const QString at = QStringLiteral("@");
    return {
        {"EPUB export", exportProgram, {sample, at}, QStringLiteral("out.epub")},
        {"PDF export", exportProgram, {sample, at}, QStringLiteral("out.pdf")},
        {"DOCX export", exportProgram, {sample, at}, QStringLiteral("out.docx")},
        {"plain-text export", exportProgram, {sample, at}, QStringLiteral("out.txt")},
        {"OPML export", exportProgram, {sample, at}, QStringLiteral("out.opml")},
        {"RTF export", builtProgram(QStringLiteral("tarsin-rtf-export")), {sample, at}, QStringLiteral("out.rtf")},
        {"RTF import", builtProgram(QStringLiteral("tarsin-rtf-import")), {rtf, at}, QStringLiteral("out.tarsin")},
        {"RTF import's text", builtProgram(QStringLiteral("tarsin-rtf-import")),
         {rtf, outside + QStringLiteral("/beside.tarsin"), QStringLiteral("--text"), at}, QStringLiteral("out.txt")},
        {"DOCX import", builtProgram(QStringLiteral("../docx/tarsin-docx-convert")), {docx, at}, QStringLiteral("out.tarsin")},
        {"DOCX converter's export", builtProgram(QStringLiteral("../docx/tarsin-docx-convert")),
         {QStringLiteral("--export"), sample, at}, QStringLiteral("out.docx")},
        {"preview", builtProgram(QStringLiteral("../preview/tarsin-preview")), {sample, at}, QStringLiteral("out.pdf")},
        {"thumbnail", builtProgram(QStringLiteral("../preview/tarsin-thumbnail")),
         {QStringLiteral("-s"), QStringLiteral("64"), sample, at}, QStringLiteral("out.png")},
    };
}

QStringList argumentsFor(const Writer& writer, const QString& target)
{
    QStringList arguments;
    for (const QString& argument : writer.arguments)
        arguments << (argument == QStringLiteral("@") ? target : argument);
    return arguments;
}

TEST(FullDisk, EveryWriterSaysWhichFileAndWhyAndLeavesTheOldFile)
{
    if (!mountNamespacesAllowed())
        GTEST_SKIP() << "no mount namespace can be made here";
    QTemporaryDir outside;
    // Larger than any write of the programs can be buffered in one piece.
    QByteArray oldBytes;
    for (int i = 0; i < 5959; ++i)
        oldBytes.append(char('a' + i % 26));
    const QString full = QString::fromLocal8Bit(std::strerror(ENOSPC));
    for (const Writer& writer : writers(outside.path())) {
        SCOPED_TRACE(writer.what);
        const QString mount = outside.filePath(QStringLiteral("full"));
        ASSERT_TRUE(QDir().mkpath(mount));
        const QString old = outside.filePath(QStringLiteral("old"));
        writeFile(old, oldBytes);
        QStringList arguments = {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), QString::fromLatin1(kFullDiskScript),
                                 QStringLiteral("sh"), mount, old, writer.name, writer.program};
        arguments << argumentsFor(writer, mount + QLatin1Char('/') + writer.name);
        const ProgramRun run = runTool(QStringLiteral("unshare"), arguments);
        EXPECT_NE(run.exitCode, 0) << run.err.toStdString();
        EXPECT_LT(run.exitCode, 90) << run.err.toStdString();
        const QStringList naming = run.err.split(QLatin1Char('\n')).filter(writer.name);
        ASSERT_EQ(naming.size(), 1) << run.err.toStdString();
        EXPECT_TRUE(naming.front().contains(full)) << naming.front().toStdString();
        EXPECT_EQ(contentsOf(old + QStringLiteral(".after")), oldBytes);
        EXPECT_EQ(QString::fromUtf8(contentsOf(old + QStringLiteral(".listing"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                  (QStringList{QStringLiteral("fill"), writer.name}));
        for (const QString& leftover : {old, old + QStringLiteral(".after"), old + QStringLiteral(".listing")})
            QFile::remove(leftover);
    }
}

// A target of the longest name a file system allows is written, and
// nothing is left beside it: the temporary files have short names of their
// own.
TEST(FullDisk, TheLongestNamesAreWrittenWithNothingBeside)
{
    QTemporaryDir outside;
    QTemporaryDir folder;
    for (const Writer& writer : writers(outside.path())) {
        SCOPED_TRACE(writer.what);
        const QString extension = QLatin1Char('.') + QFileInfo(writer.name).suffix();
        const QString name = QString(255 - extension.size(), QLatin1Char('n')) + extension;
        const ProgramRun run = runTool(writer.program, argumentsFor(writer, folder.filePath(name)));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_GT(QFileInfo(folder.filePath(name)).size(), 0);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
        QFile::remove(folder.filePath(name));
    }
}

// The importer never throws away a folder it did not make: the user's folder
// of that name stays whole, while a document package there is replaced.
TEST(FullDisk, AnImportReplacesAFolderOnlyWhenItIsAPackage)
{
    QTemporaryDir folder;
    const QString rtf = sourcePath(QStringLiteral("exchange-programs/tests/fixtures/notes.rtf"));
    const QString foreign = folder.filePath(QStringLiteral("out.tarsin"));
    ASSERT_TRUE(QDir().mkpath(foreign + QStringLiteral("/inner")));
    writeFile(foreign + QStringLiteral("/inner/notes.txt"), "notes");
    writeFile(foreign + QStringLiteral("/other.txt"), "other");
    // A folder that holds a main document and something foreign is no package either.
    const QString mixed = folder.filePath(QStringLiteral("mixed.tarsin"));
    ASSERT_TRUE(QDir().mkpath(mixed));
    writeFile(mixed + QStringLiteral("/main.xml"), "<x/>");
    writeFile(mixed + QStringLiteral("/mine.txt"), "mine");
    for (const QString& target : {foreign, mixed}) {
        const ProgramRun run = runTool(builtProgram(QStringLiteral("tarsin-rtf-import")), {rtf, target});
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(target + QStringLiteral(": is a folder, not the document to write"))) << run.err.toStdString();
    }
    EXPECT_EQ(contentsOf(foreign + QStringLiteral("/inner/notes.txt")), "notes");
    EXPECT_EQ(contentsOf(foreign + QStringLiteral("/other.txt")), "other");
    EXPECT_EQ(contentsOf(mixed + QStringLiteral("/mine.txt")), "mine");

    const QString package = folder.filePath(QStringLiteral("package.tarsin"));
    ASSERT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-q"), samplePath(), QStringLiteral("-d"), package}).exitCode, 0);
    const ProgramRun replaced = runTool(builtProgram(QStringLiteral("tarsin-rtf-import")), {rtf, package});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_TRUE(QFileInfo(package).isFile());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("mixed.tarsin"), QStringLiteral("out.tarsin"), QStringLiteral("package.tarsin")}));
}

} // namespace fulldisktest
