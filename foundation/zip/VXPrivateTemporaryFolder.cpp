/*
 * Makes a temporary folder that lives as long as its object, and clears away those left by
 * processes that ended without doing so. Two signs show that a folder is in use: the process
 * number in its name and an flock held on the folder itself. Each construction sweeps first, then
 * creates, locks and registers its folder for removal at exit.
 */
#include "foundation/zip/VXPrivateTemporaryFolder.h"

#include "foundation/zip/VXZipException.h"

#include "pf/Paths.h"
#include "pf/PendingRemovals.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openLocked(const QString& path, int lockMode)
{
    // O_NOFOLLOW and O_DIRECTORY refuse a link or a plain file under this name. O_CLOEXEC keeps a
    // started program from inheriting the descriptor, which would hold the lock beyond this
    // object's life.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, lockMode) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool processIsGone(qint64 pid)
{
    // Signal 0 delivers nothing and only probes. Only ESRCH means gone; EPERM means the process
    // exists under another user. Zero and negative numbers address process groups, so they are
    // excluded.
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

QString VXPrivateTemporaryFolder::prefixForProcess(qint64 pid)
{
    // Has to keep matching the pattern in removeAbandoned: process 42 gives "tarsin_temp_p42_",
    // followed by a unique ending.
    return QStringLiteral("tarsin_temp_p%1_").arg(pid);
}

VXPrivateTemporaryFolder::VXPrivateTemporaryFolder()
{
    removeAbandoned();
    pf::Ref<pf::Error> error;
    path_ = pf::makeTemporaryDirectory(prefixForProcess(::getpid()), &error);
    if (path_.isEmpty()) {
        const QString reason = error ? error->localizedDescription() : QString();
        throw VXZipException(QStringLiteral("could not make a private temporary folder: %1").arg(reason),
                             VXZipException::Cause::Writing,
                             error ? VXSystemErrorText(int(error->code())) : QString());
    }
    lock_ = openLocked(path_, LOCK_EX);
    // A program asked to end while the folder stands removes it on the way.
    pendingSlot_ = pf::registerPendingRemoval(QFile::encodeName(path_), true);
}

VXPrivateTemporaryFolder::~VXPrivateTemporaryFolder()
{
    // Released only once removed: a program asked to end while the folder
    // is being emptied still finishes the removal on the way out.
    QDir(path_).removeRecursively();
    pf::releasePendingRemoval(pendingSlot_);
    // Closing drops the lock, so it comes last: until then another process's sweep skips the
    // folder.
    if (lock_ >= 0)
        ::close(lock_);
}

void VXPrivateTemporaryFolder::removeAbandoned()
{
    static const QRegularExpression owned(QStringLiteral("^tarsin_temp_p(\\d+)_[^/]+$"));
    const QDir folder(pf::temporaryDirectory());
    const uid_t me = ::geteuid();
    for (const QString& name : folder.entryList({QStringLiteral("tarsin_temp_p*")}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = owned.match(name);
        // A number too large for toLongLong reads as 0, which processIsGone never reports as gone,
        // so that folder stays.
        if (!match.hasMatch() || !processIsGone(match.captured(1).toLongLong()))
            continue;
        const QString path = folder.filePath(name);
        const int fd = openLocked(path, LOCK_EX | LOCK_NB);
        struct stat st;
        if (fd < 0)
            continue;   // still held: a process of another namespace uses it
        // The owner is read from the locked descriptor, and folders of other users are left alone.
        if (::fstat(fd, &st) == 0 && st.st_uid == me)
            QDir(path).removeRecursively();
        ::close(fd);
    }
}
