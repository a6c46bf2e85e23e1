#include "pf/FileContentsReader.h"

#include "pf/FileError.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pf {

// Whether the file still has the size and modification time it had when its
// folder was read: bytes read after a change in place would mix two files.
bool FileContentsReader::unchanged(const FileWrapper::LeftOnDisk& disk)
{
    struct stat now {};
    return ::fstat(disk.fd.get(), &now) == 0 && now.st_size == disk.size && now.st_mtim.tv_sec == disk.modified.tv_sec &&
           now.st_mtim.tv_nsec == disk.modified.tv_nsec;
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
    if (!checked_ && !(checked_ = unchanged(*disk_)))
        return failWith(ESTALE), -1;
    const int64_t wanted = std::min<int64_t>(capacity, disk_->size - at_);
    if (wanted <= 0)
        return unchanged(*disk_) ? 0 : (failWith(ESTALE), -1);
    for (;;) {
        const ssize_t n = ::pread(disk_->fd.get(), into, size_t(wanted), off_t(at_));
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
