/*
 * Backs a minizip archive with a growable byte array by supplying the callbacks minizip uses for
 * file access. The constructor fills the callback table, create() starts an empty archive on it,
 * and takeBytes() hands the result over once zipClose has written the directory. The callbacks
 * share one cursor and one logical length, so an object serves one archive at a time.
 */
#include "foundation/zip/VXZipMemoryArchive.h"

#include <algorithm>
#include <cstring>
#include <utility>

VXZipMemoryArchive::VXZipMemoryArchive()
{
    functions_.zopen64_file = &VXZipMemoryArchive::open;
    functions_.zread_file = &VXZipMemoryArchive::read;
    functions_.zwrite_file = &VXZipMemoryArchive::write;
    functions_.ztell64_file = &VXZipMemoryArchive::tell;
    functions_.zseek64_file = &VXZipMemoryArchive::seek;
    functions_.zclose_file = &VXZipMemoryArchive::close;
    functions_.zerror_file = &VXZipMemoryArchive::error;
    // minizip passes this pointer to open, which returns it as the stream the other callbacks cast
    // back; the object must therefore stay in place while the archive is open.
    functions_.opaque = this;
}

zipFile VXZipMemoryArchive::create()
{
    bytes_.clear();
    length_ = position_ = 0;
    // minizip hands the name only to open, which ignores it.
    return zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &functions_);
}

QByteArray VXZipMemoryArchive::takeBytes()
{
    // Cuts off the spare room write() left: 110 bytes written into a 200-byte array come out as
    // 110.
    bytes_.truncate(length_);
    length_ = position_ = 0;
    return std::exchange(bytes_, QByteArray());
}

voidpf VXZipMemoryArchive::open(voidpf opaque, const void*, int) { return opaque; }

uLong VXZipMemoryArchive::read(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* self = static_cast<VXZipMemoryArchive*>(stream);
    const qsizetype n = std::min<qsizetype>(qsizetype(size), std::max<qsizetype>(0, self->length_ - self->position_));
    if (n > 0)
        std::memcpy(buffer, self->bytes_.constData() + self->position_, size_t(n));
    self->position_ += n;
    return uLong(n);
}

uLong VXZipMemoryArchive::write(voidpf, voidpf stream, const void* buffer, uLong size)
{
    auto* self = static_cast<VXZipMemoryArchive*>(stream);
    const qsizetype end = self->position_ + qsizetype(size);
    if (end > self->bytes_.size()) {
        // Doubling keeps the copies of a growing archive linear in its size.
        self->bytes_.resize(std::max(end, 2 * self->bytes_.size()));
    }
    std::memcpy(self->bytes_.data() + self->position_, buffer, size);
    self->position_ = end;
    // Rewriting an earlier header leaves the length alone: 12 bytes at 14 in a 500-byte archive
    // end at 26, and 500 stays.
    self->length_ = std::max(self->length_, end);
    return size;
}

ZPOS64_T VXZipMemoryArchive::tell(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<VXZipMemoryArchive*>(stream)->position_);
}

long VXZipMemoryArchive::seek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* self = static_cast<VXZipMemoryArchive*>(stream);
    qsizetype base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = self->position_; break;
    case ZLIB_FILEFUNC_SEEK_END: base = self->length_; break;
    default: return -1;
    }
    const qsizetype target = base + qsizetype(offset);
    // Refusing targets past the length means no gap of unwritten bytes can arise.
    if (target < 0 || target > self->length_)
        return -1;
    self->position_ = target;
    return 0;
}

// Keeps the bytes, since takeBytes() runs after zipClose.
int VXZipMemoryArchive::close(voidpf, voidpf) { return 0; }

int VXZipMemoryArchive::error(voidpf, voidpf) { return 0; }
