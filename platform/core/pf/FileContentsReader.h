#pragma once
// Reads a regular file wrapper's bytes a piece at a time: bytes left on disk
// straight from the file, without keeping them (a large document is parsed
// so without ever being in memory whole), held bytes from memory. Each
// reader starts from the first byte; several may read one file at once.

#include "pf/Error.h"
#include "pf/FileWrapper.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

namespace pf {

class FileContentsReader {
public:
    explicit FileContentsReader(const FileWrapper* file);
    // Bytes left on disk, as the wrapper holding them reads them.
    explicit FileContentsReader(std::shared_ptr<const FileWrapper::LeftOnDisk> disk) : disk_(std::move(disk)) {}

    // Fills `into` with up to `capacity` bytes: how many, 0 at the end, -1
    // when they cannot be read (error() says why), among them bytes changed
    // on disk since the folder was read.
    int64_t read(char* into, int64_t capacity);
    Error* error() const { return error_.get(); }

private:
    bool failWith(int reason);
    bool openDescriptor();
    bool unchanged() const;

    std::shared_ptr<const FileWrapper::LeftOnDisk> disk_;   // none: from held_
    FileDescriptor reopened_;   // when the wrapper let go of disk_'s
    int fd_ = -1;
    QByteArray held_;
    int64_t at_ = 0;
    bool checked_ = false;
    Ref<Error> error_;
};

} // namespace pf
