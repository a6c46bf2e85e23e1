#include "pf/FileContentsReader.h"

#include "pf/FileError.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pf {

// Whether the file still has the size and modification time it had when its
// folder was read: bytes read after a change in place would mix two files.
bool FileContentsReader::unchanged() const
{
    struct stat now {};
    return ::fstat(fd_, &now) == 0 && now.st_size == disk_->size && now.st_mtim.tv_sec == disk_->modified.tv_sec &&
           now.st_mtim.tv_nsec == disk_->modified.tv_nsec;
}

// The wrapper's descriptor, or one opened by path on the same file.
bool FileContentsReader::openDescriptor()
{
    if (disk_->fd.isOpen()) {
        fd_ = disk_->fd.get();
        return true;
    }
    reopened_.reset(::open(QFile::encodeName(disk_->path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!reopened_.isOpen() || ::fstat(reopened_.get(), &st) != 0)
        return failWith(errno);
    if (st.st_dev != disk_->device || st.st_ino != disk_->inode)
        return failWith(ESTALE);   // another item in its place
    fd_ = reopened_.get();
    return true;
}

FileContentsReader::FileContentsReader(const FileWrapper* file)
{
    std::lock_guard lock(file->contentsLock_);
    disk_ = file->leftOnDisk_;
    if (!disk_)
        held_ = file->contents_;
}

bool FileContentsReader::failWith(int reason)
{
    error_ = fileError(reason, QStringLiteral("Could not read “%1”"), disk_->path);
    return false;
}

int64_t FileContentsReader::read(char* into, int64_t capacity)
{
    if (error_)
        return -1;
    if (!disk_) {
        const int64_t n = std::min<int64_t>(capacity, int64_t(held_.size()) - at_);
        std::memcpy(into, held_.constData() + at_, size_t(n));
        at_ += n;
        return n;
    }
    if (!checked_) {
        if (!openDescriptor())
            return -1;
        if (!(checked_ = unchanged()))
            return failWith(ESTALE), -1;
    }
    const int64_t wanted = std::min<int64_t>(capacity, disk_->size - at_);
    if (wanted <= 0)
        return unchanged() ? 0 : (failWith(ESTALE), -1);
    for (;;) {
        const ssize_t n = ::pread(fd_, into, size_t(wanted), off_t(at_));
        if (n > 0) {
            at_ += n;
            return n;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return failWith(n < 0 ? errno : ESTALE), -1;   // ended before its size: cut short in place
    }
}

} // namespace pf
