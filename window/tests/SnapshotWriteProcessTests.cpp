// The write in a child process: it sees the memory as it stood when it
// started, changes nothing of ours, tells how it ended whatever the end,
// keeps none of our signal handlers and dies with the process that made it.

#include "platform/testing/TestSupport.h"
#include "window/document/VXSnapshotWriteProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

extern "C" void ignoreTermination(int) {}

// A process is gone once it no longer runs: dead, or a zombie left to reap.
bool processGone(pid_t pid)
{
    if (::kill(pid, 0) != 0)
        return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    for (int at = 0; at < 3 && stat >> field; ++at) {
    }
    return field == "Z";
}

TEST(SnapshotWriteProcess, TheWriteSeesTheMemoryOfItsStartAndTellsHowItEnded)
{
    QTemporaryDir folder;
    const QString seen = folder.filePath(QStringLiteral("seen"));
    struct Case {
        const char* name;
        std::function<bool(QString*)> write;
        bool written;
        const char* reason;   // part of the failure told
    };
    QString document = QStringLiteral("as at the start");
    const Case cases[] = {
        {"written", [&](QString*) {
             QFile file(seen);
             // The parent's change after the start is not the child's.
             return file.open(QIODevice::WriteOnly) && file.write(document.toUtf8()) > 0;
         }, true, ""},
        {"failed with a reason", [](QString* failure) {
             *failure = QStringLiteral("the disk is full");
             return false;
         }, false, "the disk is full"},
        {"threw", [](QString*) -> bool { throw std::runtime_error("no memory for the archive"); }, false,
         "no memory for the archive"},
        {"killed", [](QString*) -> bool { ::raise(SIGKILL); return true; }, false, "signal 9"},
        {"changed our memory", [&](QString*) {
             document = QStringLiteral("changed by the child");
             return true;
         }, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document = QStringLiteral("as at the start");
        VXSnapshotWriteProcess process;
        QString failure;
        ASSERT_TRUE(process.start(c.write, &failure)) << failure.toStdString();
        document = QStringLiteral("edited after the start");
        EXPECT_EQ(process.wait(&failure), c.written);
        EXPECT_TRUE(failure.contains(QLatin1String(c.reason))) << failure.toStdString();
        EXPECT_EQ(document, QStringLiteral("edited after the start"));
    }
    QFile file(seen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArrayLiteral("as at the start"));
}

// A termination signal sent to the whole group reaches the parent's handler
// once, from the parent: the child ends on it as any process would.
TEST(SnapshotWriteProcess, TheChildKeepsNoneOfOurSignalHandlers)
{
    struct sigaction ours = {}, before = {};
    ours.sa_handler = ignoreTermination;
    sigemptyset(&ours.sa_mask);
    ASSERT_EQ(::sigaction(SIGTERM, &ours, &before), 0);
    VXSnapshotWriteProcess process;
    QString failure;
    ASSERT_TRUE(process.start(
        [](QString* reason) {
            struct sigaction now = {};
            ::sigaction(SIGTERM, nullptr, &now);
            if (now.sa_handler != SIG_DFL)
                *reason = QStringLiteral("the parent's handler of termination is still set");
            return now.sa_handler == SIG_DFL;
        },
        &failure));
    EXPECT_TRUE(process.wait(&failure)) << failure.toStdString();
    ::sigaction(SIGTERM, &before, nullptr);
}

// Killed at any moment, the program leaves no write of its own running
// after it (whole-or-nothing replacement keeps the file whole either way).
TEST(SnapshotWriteProcess, TheChildDiesWithTheProcessThatMadeIt)
{
    QTemporaryDir folder;
    const QString told = folder.filePath(QStringLiteral("writer"));
    const pid_t program = pftest::forkTestChild();
    ASSERT_GE(program, 0);
    if (program == 0) {
        VXSnapshotWriteProcess process;
        process.start(
            [&](QString*) {
                QFile file(told + QStringLiteral(".part"));
                if (file.open(QIODevice::WriteOnly))
                    file.write(QByteArray::number(::getpid()));
                file.close();
                QFile::rename(told + QStringLiteral(".part"), told);
                for (;;)
                    ::pause();
                return true;
            },
            nullptr);
        for (;;)
            ::pause();
    }
    // Two minutes for each: a loaded machine may start or end a process late.
    QElapsedTimer waited;
    waited.start();
    pid_t writer = 0;
    while (!writer && waited.elapsed() < 120000) {
        QFile file(told);
        if (file.open(QIODevice::ReadOnly))
            writer = pid_t(file.readAll().toLongLong());
        if (!writer)
            QThread::msleep(5);
    }
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
    ASSERT_GT(writer, 0) << "the writer never started";
    bool gone = false;
    waited.restart();
    while (!(gone = processGone(writer)) && waited.elapsed() < 120000)
        QThread::msleep(5);
    EXPECT_TRUE(gone) << "the write of a killed program runs on";
    if (!gone)
        ::kill(writer, SIGKILL);
}

} // namespace
