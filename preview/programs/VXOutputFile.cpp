#include "preview/programs/VXOutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// The temporary file that stands by name while the program writes, for the
// signal handler to remove: a fixed buffer, since a handler may not
// allocate.
char pendingName[4096];
std::atomic<bool> hasPendingName{false};

void removePendingAndEnd(int signal)
{
    if (hasPendingName.load())
        unlink(pendingName);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void setPendingName(const QByteArray& name)
{
    static const bool handlersInstalled = [] {
        for (int signal : {SIGTERM, SIGINT}) {
            struct sigaction action {};
            action.sa_handler = removePendingAndEnd;
            sigemptyset(&action.sa_mask);
            sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    (void)handlersInstalled;
    hasPendingName = false;
    if (name.isEmpty() || size_t(name.size()) >= sizeof(pendingName))
        return;
    std::memcpy(pendingName, name.constData(), size_t(name.size()) + 1);
    hasPendingName = true;
}

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

// A hidden name beside the file, not standing yet.
QString hiddenNameBeside(const QString& folder, const QString& name)
{
    return folder + QStringLiteral("/.") + name + QLatin1Char('.') +
           QString::number(QRandomGenerator::global()->generate64(), 36);
}

// The permissions any new file of the user gets.
mode_t newFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

VXOutputFile::VXOutputFile(QString path, bool unnamedIfPossible)
    : path_(std::move(path)), unnamedIfPossible_(unnamedIfPossible)
{
}

VXOutputFile::~VXOutputFile()
{
    if (unnamed_ >= 0)
        close(unnamed_);
    if (!named_.isEmpty()) {
        QFile::remove(named_);
        setPendingName({});
    }
}

bool VXOutputFile::prepare(QString* reason)
{
    QFileInfo target(path_);
    if (target.isDir()) {
        *reason = QStringLiteral("%1: is a folder, not the file to write").arg(path_);
        return false;
    }
    // The answer is renamed over the path. Over a device, a pipe or a socket
    // that would replace the node itself (as root, /dev/null or /dev/stdout
    // would become a plain file), so only a regular file may stand there. A
    // link to a regular file is followed, so the link stays and its file gets
    // the answer.
    if (target.exists() && !target.isFile()) {
        *reason = QStringLiteral("%1: is not a regular file, so it cannot take the answer").arg(path_);
        return false;
    }
    if (target.isSymLink() && target.exists())
        target = QFileInfo(target.canonicalFilePath());
    writtenPath_ = target.absoluteFilePath();
    if (unnamedIfPossible_ && openUnnamed(target.absolutePath()))
        return true;
    return openNamed(target.absolutePath(), target.fileName(), reason);
}

bool VXOutputFile::openUnnamed(const QString& folder)
{
    // Drawing writes by name, through /proc/self/fd; without /proc the named
    // form serves.
    if (access("/proc/self/fd", F_OK) != 0)
        return false;
    unnamed_ = open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    return unnamed_ >= 0;
}

bool VXOutputFile::openNamed(const QString& folder, const QString& name, QString* reason)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = hiddenNameBeside(folder, name);
        const QByteArray encoded = QFile::encodeName(candidate);
        // Named before it stands, so a kill between the two leaves nothing.
        setPendingName(encoded);
        const int file = open(encoded.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (file >= 0) {
            close(file);
            named_ = candidate;
            return true;
        }
        setPendingName({});
        if (errno != EEXIST)
            break;
    }
    *reason = QStringLiteral("%1: cannot be written (%2)").arg(path_, systemReason());
    return false;
}

QString VXOutputFile::temporaryPath() const
{
    if (unnamed_ >= 0)
        return QStringLiteral("/proc/self/fd/%1").arg(unnamed_);
    return named_;
}

bool VXOutputFile::commit(QString* reason)
{
    const QByteArray target = QFile::encodeName(writtenPath_);
    if (unnamed_ >= 0) {
        // A link cannot replace a file, so the finished file takes a hidden
        // name for the moment of the rename.
        fchmod(unnamed_, newFileMode());
        const QString folder = QFileInfo(writtenPath_).absolutePath();
        const QByteArray from = QByteArray("/proc/self/fd/") + QByteArray::number(unnamed_);
        for (int attempt = 0; attempt < 100 && named_.isEmpty(); ++attempt) {
            const QString candidate = hiddenNameBeside(folder, QFileInfo(writtenPath_).fileName());
            const QByteArray encoded = QFile::encodeName(candidate);
            setPendingName(encoded);
            if (linkat(AT_FDCWD, from.constData(), AT_FDCWD, encoded.constData(), AT_SYMLINK_FOLLOW) == 0)
                named_ = candidate;
            else if (errno != EEXIST)
                break;
        }
        if (named_.isEmpty()) {
            setPendingName({});
            *reason = QStringLiteral("%1: cannot be written (%2)").arg(path_, systemReason());
            return false;
        }
        close(unnamed_);
        unnamed_ = -1;
    } else {
        chmod(QFile::encodeName(named_).constData(), newFileMode());
    }
    if (std::rename(QFile::encodeName(named_).constData(), target.constData()) != 0) {
        *reason = QStringLiteral("%1: cannot be written (%2)").arg(path_, systemReason());
        return false;
    }
    named_.clear();
    setPendingName({});
    return true;
}
