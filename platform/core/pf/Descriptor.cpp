/*
 * Writes a buffer to its end over repeated calls, and closes an owned descriptor before taking
 * another.
 */
#include "pf/Descriptor.h"

#include <cerrno>
#include <unistd.h>

namespace pf {

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A partial write moves on: 60 of 100 bytes taken leaves 40 for the next call.
        p += n;
        left -= n;
    }
    return true;
}

} // namespace pf

namespace pf {

void FileDescriptor::reset(int fd)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

} // namespace pf
