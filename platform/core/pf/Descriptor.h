#pragma once
// Small helpers over POSIX file descriptors, shared by the file wrappers and
// the log.

#include <QByteArray>

namespace pf {

// Writes every byte, retrying after interrupted or partial writes; false on
// the first real error (errno tells which).
[[nodiscard]] bool writeAll(int fd, const QByteArray& bytes);

// Owns a descriptor and closes it when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    int release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1);

private:
    int fd_;
};

} // namespace pf
