#include "window/document/VXSnapshotWriteProcess.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The outcome's first byte says whether the write succeeded; the reason of
// a failure follows. Short enough to fit the pipe, so the child never waits
// for the reader.
constexpr char kWritten = '1';
constexpr char kFailed = '0';
constexpr int kLongestReason = 2048;

// The parent's handlers are not the child's: a termination signal sent to
// the whole group must not reach the parent's main loop through their shared
// socket, nor a crash of the child leave the parent's crash log.
void restoreDefaultSignals()
{
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber)
        if (signalNumber != SIGKILL && signalNumber != SIGSTOP)
            ::signal(signalNumber, signalNumber == SIGPIPE ? SIG_IGN : SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

void writeAll(int fd, const QByteArray& bytes)
{
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        at += written;
        left -= written;
    }
}

[[noreturn]] void runChild(const VXSnapshotWriteProcess::Write& write, pid_t parent, int outcome)
{
    // Gone with the process that made it: a write of a program no longer
    // running is nobody's. Whole-or-nothing replacement keeps the file whole
    // wherever the kill falls.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(2);
    restoreDefaultSignals();
    ::alarm(VXSnapshotWriteProcess::kLongestWriteSeconds);
    QString failure;
    bool written = false;
    try {
        written = write(&failure);
    } catch (const std::exception& caught) {
        failure = QString::fromUtf8(caught.what());
    } catch (...) {
        failure = QStringLiteral("the write stopped on an unknown error");
    }
    QByteArray message(1, written ? kWritten : kFailed);
    if (!written)
        message += failure.toUtf8().left(kLongestReason);
    writeAll(outcome, message);
    // No destructor, handler or buffer of the parent's runs here.
    ::_exit(written ? 0 : 1);
}

} // namespace

VXSnapshotWriteProcess::~VXSnapshotWriteProcess()
{
    if (child_ > 0)
        wait(nullptr);
}

bool VXSnapshotWriteProcess::start(const Write& write, QString* failure)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        if (failure)
            *failure = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        const int reason = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        if (failure)
            *failure = QString::fromLocal8Bit(std::strerror(reason));
        return false;
    }
    if (child == 0) {
        ::close(ends[0]);
        runChild(write, parent, ends[1]);
    }
    ::close(ends[1]);
    child_ = child;
    outcome_ = ends[0];
    return true;
}

bool VXSnapshotWriteProcess::wait(QString* failure)
{
    if (child_ <= 0)
        return false;
    int status = 0;
    pid_t ended;
    do
        ended = ::waitpid(child_, &status, 0);
    while (ended < 0 && errno == EINTR);
    child_ = -1;
    // The child wrote its outcome before it ended: all of it is in the pipe.
    // Read without waiting, since another child forked meanwhile may hold a
    // copy of the pipe's other end.
    ::fcntl(outcome_, F_SETFL, ::fcntl(outcome_, F_GETFL) | O_NONBLOCK);
    QByteArray message;
    char buffer[512];
    for (;;) {
        const ssize_t got = ::read(outcome_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        message.append(buffer, got);
    }
    ::close(outcome_);
    outcome_ = -1;
    const bool written = ended > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && message.startsWith(kWritten);
    if (!written && failure) {
        if (message.size() > 1)
            *failure = QString::fromUtf8(message.mid(1));
        else if (ended > 0 && WIFSIGNALED(status))
            *failure = QStringLiteral("the writing process ended on signal %1").arg(WTERMSIG(status));
        else
            *failure = QStringLiteral("the writing process ended without finishing");
    }
    return written;
}
