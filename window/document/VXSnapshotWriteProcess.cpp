#include "window/document/VXSnapshotWriteProcess.h"

#include "pf/WorkProgress.h"

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The outcome's first byte says whether the write succeeded; the reason of
// a failure follows. Short enough to fit the pipe, so the child never waits
// for the reader. Before it, the child sends a progress byte as it starts
// and then at most every 50 ms while the write tells progress.
constexpr char kWritten = '1';
constexpr char kFailed = '0';
constexpr char kProgress = '.';
constexpr int kLongestReason = 2048;
constexpr long kProgressEveryNanoseconds = 50'000'000;
// How often the parent looks whether the child ended or stands still.
constexpr int kWatchTurnMilliseconds = 50;

std::atomic<double> stallSecondsForTesting{0};

// The child's end of the pipe and when it last told progress: the child
// has one thread, and the write tells progress on it alone.
int progressPipe = -1;
timespec lastToldProgress{};

void tellProgress()
{
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long long since = (now.tv_sec - lastToldProgress.tv_sec) * 1'000'000'000LL + (now.tv_nsec - lastToldProgress.tv_nsec);
    if (since < kProgressEveryNanoseconds)
        return;
    lastToldProgress = now;
    // The end does not block: a pipe full of progress has told enough.
    [[maybe_unused]] const ssize_t told = ::write(progressPipe, &kProgress, 1);
}

void setBlocking(int fd, bool blocking)
{
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
}

// Waiting for the disk (a flush of a long file on a busy machine) is not
// standing still, and the write cannot tell progress meanwhile.
bool waitsForTheDisk(pid_t child)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(child));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char stat[512];
    const ssize_t got = ::read(fd, stat, sizeof stat - 1);
    ::close(fd);
    if (got <= 0)
        return false;
    stat[got] = 0;
    // "pid (name) state ...": the name may hold anything, ')' included.
    const char* nameEnd = std::strrchr(stat, ')');
    return nameEnd && nameEnd[1] == ' ' && nameEnd[2] == 'D';
}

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
    progressPipe = outcome;
    setBlocking(outcome, false);
    lastToldProgress = {};
    tellProgress();
    pf::setWorkProgressListener(tellProgress);
    QString failure;
    bool written = false;
    try {
        written = write(&failure);
    } catch (const std::exception& caught) {
        failure = QString::fromUtf8(caught.what());
    } catch (...) {
        failure = QStringLiteral("the write stopped on an unknown error");
    }
    pf::setWorkProgressListener(nullptr);
    QByteArray message(1, written ? kWritten : kFailed);
    if (!written)
        message += failure.toUtf8().left(kLongestReason);
    setBlocking(outcome, true);
    writeAll(outcome, message);
    // No destructor, handler or buffer of the parent's runs here.
    ::_exit(written ? 0 : 1);
}

} // namespace

double VXSnapshotWriteProcess::stallSeconds()
{
    if (const double forTesting = stallSecondsForTesting.load(); forTesting > 0)
        return forTesting;
    static const double inForce = [] {
        bool ok = false;
        const double seconds = qEnvironmentVariable("TARSIN_WRITER_STALL_SECONDS").toDouble(&ok);
        return ok && seconds > 0 ? seconds : kStallSeconds;
    }();
    return inForce;
}

void VXSnapshotWriteProcess::setStallSecondsForTesting(double seconds) { stallSecondsForTesting.store(seconds); }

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
    // Read without waiting, since another child forked meanwhile may hold a
    // copy of the pipe's other end: its end is not the child's end.
    setBlocking(outcome_, false);
    QByteArray message;
    int status = 0;
    const pid_t ended = watch(&message, &status);
    child_ = -1;
    ::close(outcome_);
    outcome_ = -1;
    const bool written = !stalled_ && ended > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                         message.startsWith(kWritten);
    if (!written && failure) {
        if (stalled_)
            *failure = QStringLiteral("the writing process stood still for %1 s").arg(stallSeconds());
        else if (message.size() > 1)
            *failure = QString::fromUtf8(message.mid(1));
        else if (ended > 0 && WIFSIGNALED(status))
            *failure = QStringLiteral("the writing process ended on signal %1").arg(WTERMSIG(status));
        else
            *failure = QStringLiteral("the writing process ended without finishing");
    }
    return written;
}

pid_t VXSnapshotWriteProcess::watch(QByteArray* message, int* status)
{
    using Clock = std::chrono::steady_clock;
    const auto stall = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(stallSeconds()));
    Clock::time_point lastProgress = Clock::now();
    bool closed = false;
    outcomeStarted_ = false;
    stalled_ = false;
    for (;;) {
        bool progressed = false;
        if (closed) {
            // Its end closed: the child is ending.
            ::usleep(1000);
        } else {
            pollfd told{outcome_, POLLIN, 0};
            if (::poll(&told, 1, kWatchTurnMilliseconds) > 0)
                readTold(message, &progressed, &closed);
        }
        pid_t ended;
        do
            ended = ::waitpid(child_, status, WNOHANG);
        while (ended < 0 && errno == EINTR);
        if (ended != 0) {
            // All it wrote before it ended is in the pipe.
            readTold(message, &progressed, &closed);
            return ended;
        }
        const Clock::time_point now = Clock::now();
        if (progressed || outcomeStarted_ || waitsForTheDisk(child_))
            lastProgress = now;
        else if (now - lastProgress > stall)
            break;
    }
    stalled_ = true;
    ::kill(child_, SIGKILL);
    pid_t ended;
    do
        ended = ::waitpid(child_, status, 0);
    while (ended < 0 && errno == EINTR);
    return ended;
}

void VXSnapshotWriteProcess::readTold(QByteArray* message, bool* progressed, bool* closed)
{
    char buffer[512];
    for (;;) {
        const ssize_t got = ::read(outcome_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0)
            *closed = true;
        if (got <= 0)
            return;
        qsizetype at = 0;
        // Progress comes before the outcome, never inside it.
        for (; !outcomeStarted_ && at < got; ++at) {
            if (buffer[at] == kProgress) {
                *progressed = true;
            } else {
                outcomeStarted_ = true;
                break;
            }
        }
        message->append(buffer + at, got - at);
    }
}
