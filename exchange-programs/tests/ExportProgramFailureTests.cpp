// The export program when the target cannot take the file, and when it is
// killed on the way, for each format it writes: it says which file and
// why, answers 1, and leaves the old file or the whole new one, with
// nothing beside it. Where the file system has no unnamed files, a killed
// export may leave its named temporary beside the target, and the next
// export of the target takes it away.

#include "exchange-programs/tests/ExportProgramSupport.h"

#include <gtest/gtest.h>

#include "pf/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstddef>
#include <utility>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Makes the calling process see a file system without unnamed files: an
// open for an unnamed file fails as there (EOPNOTSUPP), every other call
// goes through. For the child between fork and exec; answers nothing, the
// test sees the outcome.
void refuseUnnamedFiles()
{
    constexpr uint32_t unnamed = __O_TMPFILE;
#if defined(__x86_64__)
    constexpr uint32_t arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr uint32_t arch = AUDIT_ARCH_AARCH64;
#else
    constexpr uint32_t arch = 0;   // none: nothing is refused, and the test says so
#endif
#ifdef __NR_open
    constexpr uint32_t openCall = __NR_open;
#else
    constexpr uint32_t openCall = __NR_openat;   // the architecture has openat alone
#endif
    auto flagsOf = [](int argument) { return uint32_t(offsetof(seccomp_data, args) + argument * sizeof(uint64_t)); };
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, openCall, 4, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        // openat: the flags are the third argument.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, flagsOf(2)),
        BPF_JUMP(BPF_JMP | BPF_JA, 1, 0, 0),
        // open: the second.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, flagsOf(1)),
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, unnamed),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unnamed, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    ::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program);
}

// Whether this machine can make a process see no unnamed files.
bool canRefuseUnnamedFiles()
{
    const pid_t child = ::fork();
    if (child == 0) {
        refuseUnnamedFiles();
        const int fd = ::open("/tmp", O_TMPFILE | O_WRONLY, 0600);
        ::_exit(fd < 0 && errno == EOPNOTSUPP ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool isTemporarySibling(const QString& entry) { return entry.startsWith(QStringLiteral(".tarsin-save-")); }

// Killed at any moment of its run (SIGKILL and SIGTERM by turns), the
// program leaves the old file or the whole new one, and nothing else in
// the folder nor in the temporary folder. Where the file system has no
// unnamed files the temporary has a name, and a SIGKILL leaves it beside
// the target (no handler runs); the next export of the target removes it.
void expectKilledExportsLeaveTheOldFileOrTheWholeNewOne(bool unnamedFiles)
{
    for (const Format& format : formats()) {
        SCOPED_TRACE(format.extension);
        QTemporaryDir folder;
        QTemporaryDir temporary;
        const QString name = QStringLiteral("out.") + QString::fromLatin1(format.extension);
        const QString target = folder.filePath(name);
        int sawOld = 0, sawNew = 0;
        QStringList leftovers;   // the named temporaries killed exports left
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        auto startExport = [&](QProcess& process) {
            process.setProcessEnvironment(environment);
            if (!unnamedFiles)
                process.setChildProcessModifier(refuseUnnamedFiles);
            process.start(builtProgram(QStringLiteral("tarsin-export")), {samplePath(), target});
        };
        const auto entries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        // The first kill comes the moment the program has started, before
        // it can have read the document: an optimised build writes a small
        // PDF within 100 ms.
        for (int delay = 0; delay <= 1500; delay += 150) {
            SCOPED_TRACE(delay);
            const bool byKill = (delay / 150) % 2 == 0;
            writeFile(target, format.old);
            QProcess process;
            startExport(process);
            ASSERT_TRUE(process.waitForStarted());
            QThread::msleep(delay);
            ::kill(pid_t(process.processId()), byKill ? SIGKILL : SIGTERM);
            process.waitForFinished();
            const QStringList before = leftovers;
            leftovers.clear();
            QStringList left;
            for (const QString& entry : QDir(folder.path()).entryList(entries))
                (!unnamedFiles && isTemporarySibling(entry) ? leftovers : left) << entry;
            EXPECT_EQ(left, QStringList{name});
            // The temporary goes when the program is asked to end; only a
            // SIGKILL of a program writing to a name leaves it.
            for (const QString& leftover : leftovers)
                if (!before.contains(leftover))
                    EXPECT_TRUE(byKill) << "a program asked to end left " << leftover.toStdString();
            const QStringList inTemporary = QDir(temporary.path()).entryList(entries);
            if (unnamedFiles)
                EXPECT_EQ(inTemporary, QStringList());
            else   // a SIGKILL leaves its private folder, which a later run clears
                for (const QString& entry : inTemporary)
                    EXPECT_TRUE(entry.startsWith(QStringLiteral("tarsin_temp_p"))) << entry.toStdString();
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
        if (unnamedFiles)
            continue;
        // A SIGKILL the moment the named temporary stands (a small export is
        // over within a few tens of milliseconds, so the kill follows the
        // folder, not the clock) leaves it beside the old file.
        for (const QString& leftover : std::exchange(leftovers, {}))
            QFile::remove(folder.filePath(leftover));
        for (int attempt = 0; attempt < 20 && leftovers.isEmpty(); ++attempt) {
            writeFile(target, format.old);
            QProcess process;
            startExport(process);
            ASSERT_TRUE(process.waitForStarted());
            while (leftovers.isEmpty() && !process.waitForFinished(1)) {
                for (const QString& entry : QDir(folder.path()).entryList(entries))
                    if (isTemporarySibling(entry))
                        leftovers << entry;
                if (!leftovers.isEmpty())
                    ::kill(pid_t(process.processId()), SIGKILL);
            }
            process.waitForFinished();
            // None when the kill came after the file was put in place.
            leftovers = QDir(folder.path()).entryList(entries).filter(QRegularExpression(QStringLiteral("^\\.tarsin-save-")));
        }
        ASSERT_FALSE(leftovers.isEmpty()) << "no kill came while the named temporary stood";
        EXPECT_EQ(contentsOf(target), format.old);
        // The next export takes it away and writes the file whole.
        QProcess process;
        startExport(process);
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        EXPECT_EQ(QDir(folder.path()).entryList(entries), QStringList{name});
        EXPECT_EQ(QDir(temporary.path()).entryList(entries), QStringList()) << "the dead runs' private folders cleared";
        const ProgramRun check = runTool(format.wholeChecker, QStringList(format.wholeArguments) << target);
        EXPECT_EQ(check.exitCode, 0) << "a whole file: " << check.out.toStdString();
    }
}

TEST(ExportProgram, AKilledExportLeavesTheOldFileOrTheWholeNewOne)
{
    expectKilledExportsLeaveTheOldFileOrTheWholeNewOne(true);
}

TEST(ExportProgram, WithoutUnnamedFilesAKilledExportsTemporaryGoesWithTheNextExport)
{
    if (!canRefuseUnnamedFiles())
        GTEST_SKIP() << "this machine cannot refuse unnamed files to a process (seccomp)";
    expectKilledExportsLeaveTheOldFileOrTheWholeNewOne(false);
}

} // namespace exportprogramfailuretest
