#pragma once
// A zip archive written into memory: minizip's file functions over a byte
// array, so that a package can be zipped straight from its file wrappers
// without a round through the temporary folder. minizip goes back to fill in
// each entry's sizes once its bytes are written, so the array is written at
// a position that may move backwards, and grows as it is written past its end.

#include <QByteArray>

#include <minizip/zip.h>

class VXZipMemoryArchive {
public:
    VXZipMemoryArchive();
    VXZipMemoryArchive(const VXZipMemoryArchive&) = delete;
    VXZipMemoryArchive& operator=(const VXZipMemoryArchive&) = delete;

    // A new archive writing into this object; null when minizip refuses.
    // The caller closes it (zipClose) before taking the bytes.
    zipFile create();
    // What was written, exactly as long as the archive.
    QByteArray takeBytes();

private:
    static voidpf open(voidpf opaque, const void* name, int mode);
    static uLong read(voidpf opaque, voidpf stream, void* buffer, uLong size);
    static uLong write(voidpf opaque, voidpf stream, const void* buffer, uLong size);
    static ZPOS64_T tell(voidpf opaque, voidpf stream);
    static long seek(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin);
    static int close(voidpf opaque, voidpf stream);
    static int error(voidpf opaque, voidpf stream);

    zlib_filefunc64_def functions_{};
    QByteArray bytes_;
    qsizetype length_ = 0;     // bytes_ may hold spare room past it
    qsizetype position_ = 0;
};
