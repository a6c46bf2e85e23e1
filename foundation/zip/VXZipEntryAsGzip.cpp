#include "foundation/zip/VXZipEntryAsGzip.h"

#include "foundation/codec/VXCRCAndGzip.h"

namespace {

// ID1 ID2, deflate, FEXTRA; no time, no extra flags, Unix; an extra field of
// four bytes: one subfield "Vz" of no data.
constexpr char kHeader[] = {'\x1f', '\x8b', '\x08', '\x04', 0, 0, 0, 0, 0, '\x03', 4, 0, 'V', 'z', 0, 0};

} // namespace

QByteArray VXGzipMemberOfZipEntry(const VXZipEntryLeftDeflated& entry)
{
    QByteArray member;
    member.reserve(qsizetype(sizeof kHeader) + entry.deflated.size() + 8);
    member.append(kHeader, qsizetype(sizeof kHeader));
    member.append(entry.deflated);
    gzip_append_trailer(member, entry.crc, uint32_t(entry.size & 0xFFFFFFFFu));
    return member;
}

bool VXIsGzipMemberOfZipEntry(const QByteArray& member)
{
    return member.startsWith(QByteArray::fromRawData(kHeader, qsizetype(sizeof kHeader)));
}
