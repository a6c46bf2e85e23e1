/*
 * Takes a flock on a folder in the constructor and releases it in the destructor, so callers keep
 * the object in scope and test isHeld().
 */
#include "libraries/assets/VXAssetFolderLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

VXAssetFolderLock::VXAssetFolderLock(const QString& folder, Mode mode)
{
    fd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    int rc;
    // A signal may interrupt the wait; only that case tries again.
    do {
        rc = ::flock(fd_, mode == Exclusive ? LOCK_EX : LOCK_SH);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        error_ = errno;
        ::close(fd_);
        fd_ = -1;
    }
}

VXAssetFolderLock::~VXAssetFolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);   // closing the last descriptor lets the lock go
}
