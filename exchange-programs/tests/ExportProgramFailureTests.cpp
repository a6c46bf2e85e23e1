// The export program when the target cannot take the file, and when it is
// killed on the way, for each format it writes: it says which file and
// why, answers 1, and leaves the old file or the whole new one, with
// nothing beside it.

#include "exchange-programs/tests/ExportProgramSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace exportprogramfailuretest {

using namespace exportprogramtest;

struct Format {
    const char* extension;
    QByteArray old;           // what stood at the target before
    QString wholeChecker;     // a reader that answers 0 for a whole file
    QStringList wholeArguments;
};

const std::vector<Format>& formats()
{
    static const std::vector<Format> all = {
        {"pdf", "%PDF-1.5 the old export\n", QStringLiteral("qpdf"), {QStringLiteral("--check")}},
        {"epub", "the old book\n", QStringLiteral("unzip"), {QStringLiteral("-tq")}},
        {"docx", "the old letter\n", QStringLiteral("unzip"), {QStringLiteral("-tq")}},
    };
    return all;
}

TEST(ExportProgram, AFailureSaysWhyAndLeavesTheTargetAsItWas)
{
    for (const Format& format : formats()) {
        SCOPED_TRACE(format.extension);
        const QString extension = QString::fromLatin1(format.extension);
        QTemporaryDir folder;
        const QString old = folder.filePath(QStringLiteral("old.") + extension);
        writeFile(old, format.old);
        QDir(folder.path()).mkdir(QStringLiteral("taken.") + extension);
        // The sample as a folder package, which is read where it stands: the
        // limit on the size of files written then falls on the export alone.
        const QString sampleFolder = folder.filePath(QStringLiteral("Sample.tarsin"));
        ASSERT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-q"), samplePath(), QStringLiteral("-d"), sampleFolder}).exitCode, 0);
        struct Case {
            const char* what;
            QString target;
            qint64 diskBytes;   // -1: no limit
        };
        const Case cases[] = {
            {"a folder stands there", folder.filePath(QStringLiteral("taken.") + extension), -1},
            {"no folder of that name", folder.filePath(QStringLiteral("missing/out.") + extension), -1},
            // Nobody, root neither, may make files in /proc.
            {"a folder no file may be made in", QStringLiteral("/proc/tarsin-export-test.") + extension, -1},
            {"the disk fills up", old, 4096},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const ProgramRun exported = runTool(builtProgram(QStringLiteral("tarsin-export")), {sampleFolder, c.target}, {}, c.diskBytes);
            EXPECT_EQ(exported.exitCode, 1);
            // One line of ours (the log may complain of a full disk too).
            const QStringList ours =
                exported.err.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^tarsin-export: ")));
            ASSERT_EQ(ours.size(), 1) << exported.err.toStdString();
            EXPECT_TRUE(ours.front().contains(QFileInfo(c.target).fileName())) << exported.err.toStdString();
        }
        EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("taken.") + extension)).isDir());
        EXPECT_EQ(contentsOf(old), format.old);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.") + extension});
    }
}

// Killed at any moment of its run (SIGKILL and SIGTERM by turns), the
// program leaves the old file or the whole new one, and nothing beside it
// nor in the temporary folder.
TEST(ExportProgram, AKilledExportLeavesTheOldFileOrTheWholeNewOne)
{
    for (const Format& format : formats()) {
        SCOPED_TRACE(format.extension);
        QTemporaryDir folder;
        QTemporaryDir temporary;
        const QString name = QStringLiteral("out.") + QString::fromLatin1(format.extension);
        const QString target = folder.filePath(name);
        int sawOld = 0, sawNew = 0;
        // The first kill comes the moment the program has started, before
        // it can have read the document: an optimised build writes a small
        // PDF within 100 ms.
        for (int delay = 0; delay <= 1500; delay += 150) {
            SCOPED_TRACE(delay);
            writeFile(target, format.old);
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
            environment.insert(QStringLiteral("TMPDIR"), temporary.path());
            process.setProcessEnvironment(environment);
            process.start(builtProgram(QStringLiteral("tarsin-export")), {samplePath(), target});
            ASSERT_TRUE(process.waitForStarted());
            QThread::msleep(delay);
            ::kill(pid_t(process.processId()), (delay / 150) % 2 ? SIGTERM : SIGKILL);
            process.waitForFinished();
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
            EXPECT_EQ(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
            if (contentsOf(target) == format.old) {
                ++sawOld;
                continue;
            }
            ++sawNew;
            const ProgramRun check = runTool(format.wholeChecker, QStringList(format.wholeArguments) << target);
            EXPECT_EQ(check.exitCode, 0) << "a whole file: " << check.out.toStdString();
        }
        EXPECT_GT(sawOld, 0) << "some kill came before the file was put in place";
        EXPECT_EQ(sawOld + sawNew, 11);
    }
}

} // namespace exportprogramfailuretest
