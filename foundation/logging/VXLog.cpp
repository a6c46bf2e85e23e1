#include "foundation/logging/VXLog.h"

#include "pf/Descriptor.h"

#include "pf/Paths.h"
#include "pf/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>

std::atomic<bool> VXDiagnosticLoggingOn{false};
std::atomic<bool> VXDiagnosticLoggingExtremeOn{false};

namespace {

// The one lock of the log: path, open, write or truncate, and close.
std::mutex& synchro_object()
{
    static std::mutex lock;
    return lock;
}

void console(const char* message)
{
    std::fputs(message, stderr);
    std::fputc('\n', stderr);
}

const char* levelLetter(int level)
{
    switch (level) {
    case 2: return "D";
    case 3: return "A";
    default: return "E";   // level 1, and anything unexpected
    }
}

// Computed each time, so a change of data home (in tests) is followed.
QString log_file_path()
{
    QString logs = pf::stringWithFormat("%@/%@/Logs", pf::userDataDirectory(), pf::bundleIdentifier());
    if (!QFileInfo::exists(logs))
        QDir().mkpath(logs);
    return pf::stringWithFormat("%@/Log.txt", logs);
}

// The earlier part of a log that reached the size limit.
QString previous_log_file_path(const QString& path)
{
    return QFileInfo(path).path() + QStringLiteral("/Log.1.txt");
}

// A write descriptor for the log, or -1. Appending is done by the system
// (O_APPEND), so lines from other processes sharing the file never overlap.
int log_file_handle(const QString& path)
{
    QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    return fd;
}

// Runs one step on a write descriptor of the log, under the lock. The step
// may replace the descriptor. Failures go to the console: the log cannot
// report its own failures.
template <class Step>
void with_log_file(const char* failure, Step step)
{
    std::lock_guard<std::mutex> guard(synchro_object());
    try {
        const QString path = log_file_path();
        int fd = log_file_handle(path);
        if (fd < 0) {
            console("unable to open log file");
            return;
        }
        const bool done = step(fd, path);
        if (fd >= 0)
            ::close(fd);
        if (!done)
            console(failure);
    } catch (...) {
        console(failure);
    }
}

// When the line would take a non-empty log past the limit, the log so far
// becomes the previous part (replacing an older one) and `fd` a descriptor
// of a fresh log; -1 when that cannot be opened.
void rotate_when_full(int& fd, const QString& path, qint64 incoming)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0 ||
        info.st_size + incoming <= VXLogFileSizeLimit)
        return;
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(previous_log_file_path(path)).constData()) != 0)
        return;   // keep appending rather than lose the line
    ::close(fd);
    fd = log_file_handle(path);
}

void append_log_line(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    with_log_file("unable to write to log file", [&](int& fd, const QString& path) {
        rotate_when_full(fd, path, bytes.size());
        return fd >= 0 && pf::writeAll(fd, bytes);
    });
}

void clear_log_file()
{
    with_log_file("unable to clear log file", [](int& fd, const QString& path) {
        ::unlink(QFile::encodeName(previous_log_file_path(path)).constData());
        return ::ftruncate(fd, 0) == 0;
    });
}

} // namespace

QString date_string_with_time_stamp(std::chrono::system_clock::time_point date)
{
    std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm gmt{};
    gmtime_r(&seconds, &gmt);
    return pf::stringWithFormat("%lu-%02lu-%02lu %02lu:%02lu:%02lu", static_cast<unsigned long>(gmt.tm_year + 1900),
                                static_cast<unsigned long>(gmt.tm_mon + 1), static_cast<unsigned long>(gmt.tm_mday),
                                static_cast<unsigned long>(gmt.tm_hour), static_cast<unsigned long>(gmt.tm_min),
                                static_cast<unsigned long>(gmt.tm_sec));
}

void VXLog_message(int level, const QString& message) noexcept
{
    try {
        QString stamp = date_string_with_time_stamp(std::chrono::system_clock::now());
        append_log_line(pf::stringWithFormat("%@: (%@) %@\n", stamp, levelLetter(level), message));
    } catch (...) {
        console("unable to write to log file");
    }
}

void VXLogInit()
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    VXDiagnosticLoggingOn = defaults->boolForKey(VXDiagnosticLoggingKey);
    VXDiagnosticLoggingExtremeOn = defaults->boolForKey(VXDiagnosticLoggingExtremeKey);
    VXLogClear();
}

void VXLogClear() { clear_log_file(); }

QString VXLogFilePath()
{
    std::lock_guard<std::mutex> guard(synchro_object());
    return log_file_path();
}

void VXLogSetDiagnosticLogging(bool on)
{
    if (on == VXDiagnosticLoggingOn)
        return;
    VXDiagnosticLoggingOn = on;
    pf::UserDefaults::standard()->setBoolForKey(on, VXDiagnosticLoggingKey);
}
