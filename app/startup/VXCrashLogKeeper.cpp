#include "app/startup/VXCrashLogKeeper.h"

#include "foundation/logging/VXLog.h"

#include "pf/ui/Alert.h"
#include "pf/ui/Desktop.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Made before any crash: the handler may only call what is safe inside a
// signal, so it writes prepared bytes to prepared paths.
char logPath_[4096];
char markerPath_[4096];
char crashLine_[160];
size_t crashLineLength_ = 0;
// A stack of its own, so that a stack overflow still reaches the handler.
alignas(16) char alternateStack_[64 * 1024];

void copyPath(char* destination, const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    const size_t length = std::min(size_t(bytes.size()), size_t(4095));
    std::memcpy(destination, bytes.constData(), length);
    destination[length] = '\0';
}

void writeAll(int fd, const char* bytes, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written <= 0)
            return;
        bytes += written;
        length -= size_t(written);
    }
}

void crashed(int signalNumber)
{
    const int log = ::open(logPath_, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (log >= 0) {
        writeAll(log, crashLine_, crashLineLength_);
        char number[4] = {char('0' + signalNumber / 10 % 10), char('0' + signalNumber % 10), '\n', 0};
        writeAll(log, number, 3);
        ::close(log);
    }
    const int marker = ::open(markerPath_, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (marker >= 0)
        ::close(marker);
    // The handler was reset on entry: the signal ends the process as it
    // would have (a core file where the system keeps them).
    ::raise(signalNumber);
}

QString logFolder() { return QFileInfo(VXLogFilePath()).absolutePath(); }

} // namespace

QString VXCrashLogKeeper::markerPath() { return logFolder() + QStringLiteral("/Crashed"); }

QString VXCrashLogKeeper::keepLogOfCrashedRun()
{
    const QString marker = markerPath();
    if (!QFileInfo::exists(marker))
        return {};
    QFile::remove(marker);
    const QString log = VXLogFilePath();
    const QString kept = logFolder() + QStringLiteral("/Crash Log ")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) + QStringLiteral(".txt");
    QFile::remove(kept);
    return QFile::rename(log, kept) ? kept : QString();
}

void VXCrashLogKeeper::installCrashHandlers()
{
    copyPath(logPath_, VXLogFilePath());
    copyPath(markerPath_, markerPath());
    // The moment cannot be formatted inside the handler; the kept log's
    // name says when the next start found it.
    const QByteArray line = QByteArrayLiteral("E The program crashed with signal ");
    crashLineLength_ = std::min(size_t(line.size()), sizeof crashLine_);
    std::memcpy(crashLine_, line.constData(), crashLineLength_);

    stack_t stack {};
    stack.ss_sp = alternateStack_;
    stack.ss_size = sizeof alternateStack_;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = crashed;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kFatalSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

void VXCrashLogKeeper::offerLogFolder(const QString& keptLogPath)
{
    pf::ui::Alert alert;
    alert.messageText = QStringLiteral("Tarsin quit unexpectedly the last time it ran.");
    alert.informativeText = QStringLiteral("Its log was kept in the log folder as “%1”.").arg(QFileInfo(keptLogPath).fileName());
    alert.buttons = {QStringLiteral("Open Log Folder"), QStringLiteral("Close")};
    if (alert.runModal() == 0)
        pf::ui::openAddressWithDesktop(QUrl::fromLocalFile(logFolder()).toString());
}
